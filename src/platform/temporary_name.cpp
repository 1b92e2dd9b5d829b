#include "platform/temporary_name.h"

namespace quorlc {
namespace {

constexpr std::string_view kDigits = "0123456789abcdefghijklmnopqrstuvwxyz";
constexpr std::size_t kSaltLetters = 6;

bool continuesCharacter(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

}  // namespace

std::string temporaryName(std::string_view target, std::uint64_t salt) {
  std::size_t stem = target.size() < kTemporaryStemSize ? target.size() : kTemporaryStemSize;
  // A name cut inside a UTF-8 character would be refused by file systems that
  // check names.
  while (stem > 0 && stem < target.size() && continuesCharacter(target[stem])) --stem;
  // Built by appending: g++ 12 at -O3 misreads operator+ on a short literal (-Wrestrict).
  std::string name(1, '.');
  name.append(target.substr(0, stem));
  name += ".quorlc-";
  for (std::size_t i = 0; i < kSaltLetters; ++i, salt /= kDigits.size()) name += kDigits[salt % kDigits.size()];
  name += ".tmp";
  return name;
}

}  // namespace quorlc
