// Writes a compiled script whose code is MIB mebibytes of noise. Noise hardly
// compresses, so the file is about as large as its code and a save of it
// writes that much: the file that .ci/kill-saves.sh saves and kills.
//
//   quorlc_noise_script FILE MIB
#include <cstdlib>
#include <iostream>
#include <string>

#include "support/script_fixture.h"

int main(int argc, char** argv) {
  const long mebibytes = argc == 3 ? std::strtol(argv[2], nullptr, 10) : 0;
  if (mebibytes <= 0 || mebibytes > 1024) {
    std::cerr << "usage: quorlc_noise_script FILE MIB (1 to 1024)\n";
    return 2;
  }
  quorlc::testing::BodyFields body;
  body.code = quorlc::testing::noise(static_cast<std::size_t>(mebibytes) << 20, 1);
  quorlc::testing::writeFile(argv[1], quorlc::testing::scriptFile({}, body));
  return 0;
}
