#include <iostream>

#include "cli/run_cli.h"
#include "script/compiled_script.h"

// Loads the script named by the only argument through the installed library,
// prints its name, then its identity through the tool's own entry point.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: quorlc-consumer FILE\n";
    return 2;
  }
  const quorlc::CompiledScript script(argv[1]);
  if (script.loadState() != quorlc::LoadState::Loaded) {
    std::cerr << "error: " << argv[1] << ": not loaded\n";
    return 1;
  }
  std::cout << script.name() << '\n';
  return quorlc::runCli({argv[1], "--hexid"}, std::cout, std::cerr);
}
