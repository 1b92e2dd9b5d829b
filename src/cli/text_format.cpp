/*
 * Spells 32-bit numbers as text, in hexadecimal or decimal.
 */
#include "cli/text_format.h"

namespace quorlc {

std::string hex32(std::uint32_t value) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  // The top four bits go first, so 0x2A gives 0000002a.
  for (int i = 0; i < 8; ++i, value <<= 4) text.push_back(kDigits[value >> 28]);
  return text;
}

std::string decimalText(std::uint32_t value) { return std::to_string(value); }

}  // namespace quorlc
