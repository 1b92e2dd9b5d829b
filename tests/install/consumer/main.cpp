#include <iostream>

#include <quorlc/compiled_script.h>
#include <quorlc/id_text.h>

// Loads the script named by the only argument through the installed library
// and prints its name and its identity's digits.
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
  std::cout << script.name() << '\n' << quorlc::scriptIdHex(script) << '\n';
  return 0;
}
