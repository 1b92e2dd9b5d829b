#include <cstdio>
#include <iostream>

#include <quorlc/compiled_script.h>
#include <quorlc/id_text.h>

#include "format/compression.h"
#include "identity_from_c.h"
#include "script/compiled_script.h"

// Its own headers answer to their names, whatever the library uses inside.
static_assert(consumer::kScriptFolder[0] == 't' && consumer::kCompressionLevel == 0);

// Loads the script named by the only argument through the installed library
// and prints its name and its identity's digits, from C++ and then from C.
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
  std::cout << script.name() << '\n' << quorlc::scriptIdHex(script) << std::endl;
  if (!printIdentityFromC(argv[1])) {
    std::cerr << "error: " << argv[1] << ": not read through the C interface\n";
    return 1;
  }
  std::fflush(stdout);
  return 0;
}
