#include <csignal>
#include <exception>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "cli/binary_output.h"
#include "cli/run_cli.h"
#include "cli/standard_output.h"

int main(int argc, char** argv) {
#ifdef SIGXFSZ
  // A save that reaches the file-size limit then fails like any other write,
  // leaving the old file in place, instead of killing the process.
  std::signal(SIGXFSZ, SIG_IGN);
#endif
  quorlc::useBinaryStandardOutput();
  quorlc::StandardOutput out;
  int status = 1;
  try {
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    status = quorlc::runCli(args, out.stream(), std::cerr);
  } catch (const std::bad_alloc&) {
    std::cerr << "error: out of memory\n";
  } catch (const std::exception& e) {
    std::cerr << "error: " << e.what() << "\n";
  }
  return out.finish(status, std::cerr);
}
