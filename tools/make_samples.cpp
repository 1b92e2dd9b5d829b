// Writes the bundled sample scripts into the folder given as the only
// argument, then loads each one back to make sure it loads whole.
//
// Each sample is built field by field with the library's writer, body encoder
// and zlib envelope, so a sample never depends on the loader it is meant to
// exercise.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include <quorlc/known_script_ids.h>
#include "script/body_encoder.h"
#include "script/header_encoder.h"
#include <quorlc/compiled_script.h>
#include "format/compression.h"

namespace {

using namespace std::string_literals;

struct Sample {
  std::string fileName;
  std::string name;
  std::uint32_t type = 0;
  std::string_view option;  // the setting option whose identity the sample carries
  quorlc::ScriptBody body;
};

// A tank script with two states, a command and an event: every instruction
// is one of the forms the compiler emits.
const std::string kTankCode =
    // state 0
    "\x55"s                          //  0 push    ebp
    "\x89\xE5"s                      //  1 mov     ebp, esp
    "\x83\xEC\x08"s                  //  3 sub     esp, 8
    "\x8B\x75\x08"s                  //  6 mov     esi, [ebp+8]
    "\x8B\x46\x04"s                  //  9 mov     eax, [esi+4]
    "\x3D\x64\x00\x00\x00"s          // 12 cmp     eax, 100
    "\x0F\x8D\x0F\x00\x00\x00"s      // 17 jge     38
    "\xB8\x01\x00\x00\x00"s          // 23 mov     eax, 1
    "\x50"s                          // 28 push    eax
    "\xE8\x00\x00\x00\x00"s          // 29 call    function 7, bound when the script is loaded
    "\x59"s                          // 34 pop     ecx
    "\x89\x46\x08"s                  // 35 mov     [esi+8], eax
    "\x89\xEC"s                      // 38 mov     esp, ebp
    "\x5D"s                          // 40 pop     ebp
    "\xC3"s                          // 41 ret
    // state 1
    "\x55"s                          // 42 push    ebp
    "\x89\xE5"s                      // 43 mov     ebp, esp
    "\x31\xC0"s                      // 45 xor     eax, eax
    "\x8B\x45\x0C"s                  // 47 mov     eax, [ebp+12]
    "\x03\x45\x08"s                  // 50 add     eax, [ebp+8]
    "\x99"s                          // 53 cdq
    "\xB9\x03\x00\x00\x00"s          // 54 mov     ecx, 3
    "\xF7\xF9"s                      // 59 idiv    ecx
    "\x89\xD0"s                      // 61 mov     eax, edx
    "\x5D"s                          // 63 pop     ebp
    "\xC2\x08\x00"s                  // 64 retn    8
    // command 0
    "\x55"s                          // 67 push    ebp
    "\x89\xE5"s                      // 68 mov     ebp, esp
    "\x8B\x45\x08"s                  // 70 mov     eax, [ebp+8]
    "\x21\xC0"s                      // 73 and     eax, eax
    "\x0F\x84\x07\x00\x00\x00"s      // 75 jz      88
    "\xE8\xAA\xFF\xFF\xFF"s          // 81 call    $+0 (state 0)
    "\x31\xC0"s                      // 86 xor     eax, eax
    "\x5D"s                          // 88 pop     ebp
    "\xC3"s                          // 89 ret
    // event 0
    "\x56"s                          // 90 push    esi
    "\xB8\xFF\x00\x00\x00"s          // 91 mov     eax, 255
    "\x25\x0F\x00\x00\x00"s          // 96 and     eax, 0000000Fh
    "\x5E"s                          // 101 pop     esi
    "\xC3"s;                         // 102 ret

// One state that returns at once.
const std::string kStubCode =
    "\x55"s      // 0 push    ebp
    "\x89\xE5"s  // 1 mov     ebp, esp
    "\x5D"s      // 3 pop     ebp
    "\xC3"s;     // 4 ret

std::vector<Sample> samples() {
  return {
      {.fileName = "tank.qcs",
       .name = "tank_patrol",
       .type = 2,
       .option = "--settankid",
       .body = {.globalMemorySize = 16,
                .readOnlyMemory = "waypoint %d\n\0retreat\0"s,
                .numbers = {7},
                .functionRefs = {{30, 7}},
                .states = {0, 42},
                .commands = {{67, {1, 0, 0, 0}}},
                .events = {90},
                .code = kTankCode}},
      {.fileName = "harvester.qcs",
       .name = "harvester",
       .type = 4,
       .option = "--setharvesterid",
       .body = {.globalMemorySize = 8, .states = {0}, .code = kStubCode}},
      {.fileName = "ai_transporter.qcs",
       .name = "ai_transporter",
       .type = 16,
       .option = "--setaitransporterid",
       .body = {.globalMemorySize = 4, .readOnlyMemory = "dock", .states = {0}, .code = kStubCode}},
      {.fileName = "advanced_tank.qcs",
       .name = "advanced_tank",
       .type = 2,
       .option = "--setadvancedtankid",
       .body = {.globalMemorySize = 12, .states = {0}, .events = {0}, .code = kStubCode}},
  };
}

std::string headerContent(const Sample& sample) {
  return quorlc::encodeHeader({quorlc::CompiledScript::kSavedMagicFlags, std::string(sample.name), sample.type,
                               std::string(quorlc::findKnownScriptId(sample.option)->bytes)});
}

bool writeSample(const Sample& sample, const std::filesystem::path& folder) {
  if (quorlc::findKnownScriptId(sample.option) == nullptr) {
    std::cerr << sample.fileName << ": no known identity for " << sample.option << "\n";
    return false;
  }
  std::string header;
  std::string body;
  if (!quorlc::compressString(headerContent(sample), header) ||
      !quorlc::compressString(quorlc::encodeBody(sample.body), body)) {
    std::cerr << sample.fileName << ": compression failed\n";
    return false;
  }
  const std::filesystem::path path = folder / sample.fileName;
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << header << body;
    if (!out.flush()) {
      std::cerr << path.string() << ": cannot write\n";
      return false;
    }
  }
  const quorlc::CompiledScript loaded(path.string());
  if (loaded.loadState() != quorlc::LoadState::Loaded || loaded.code() != sample.body.code) {
    std::cerr << path.string() << ": does not load back whole\n";
    return false;
  }
  std::cout << "wrote " << path.string() << "\n";
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: quorlc-make-samples <folder>\n";
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  bool ok = true;
  for (const Sample& sample : samples()) ok = writeSample(sample, folder) && ok;
  return ok ? 0 : 1;
}
