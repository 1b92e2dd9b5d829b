#include <csignal>
#include <exception>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "cli/dropped_files.h"
#include "cli/explorer_window.h"
#include "cli/run_cli.h"
#include "cli/standard_input.h"
#include "cli/standard_output.h"
#include "cli/standard_streams.h"

int main(int argc, char** argv) {
#ifdef SIGXFSZ
  // A save that reaches the file-size limit then fails like any other write,
  // leaving the old file in place, instead of killing the process.
  std::signal(SIGXFSZ, SIG_IGN);
#endif
  // Made first, so that it waits for the user after the streams' last bytes.
  const quorlc::ExplorerWindow window(argc <= 1);
  const quorlc::StandardStreams streams;
  quorlc::StandardOutput out;
  // A Windows console is written as characters through std::cout; everything
  // else goes to the descriptor, where a failed write is known.
  std::ostream& output = streams.outputIsConsole() ? std::cout : out.stream();
  // Each error line follows the output written before it.
  std::cerr.tie(&output);
  int status = 1;
  try {
    const std::vector<std::string> args = quorlc::commandLineArguments(argc, argv);
    // Only a window of its own can have files dropped on the program, and a
    // user to answer there.
    quorlc::DialogueConsole console;
    console.resumeInput = quorlc::resumeStandardInput;
    status = window.isOwnWindow() ? quorlc::runInOwnWindow(args, std::cin, output, std::cerr, console)
                                  : quorlc::runCli(args, output, std::cerr);
  } catch (const std::bad_alloc&) {
    std::cerr << "error: out of memory\n";
  } catch (const std::exception& e) {
    std::cerr << "error: " << e.what() << "\n";
  }
  std::cerr.tie(&std::cout);
  return out.finish(status, std::cerr);
}
