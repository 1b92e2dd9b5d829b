/*
 * Formats integers and raw bytes as lowercase hexadecimal or plain decimal text, sharing one digit
 * table.
 */
#include "text/text_format.h"

namespace quorlc {
namespace {

constexpr char kDigits[] = "0123456789abcdef";

}  // namespace

std::string hex32(std::uint32_t value) {
  std::string text;
  // Each pass emits the top four bits and shifts the next four up, so leading zeros stay.
  for (int i = 0; i < 8; ++i, value <<= 4) text.push_back(kDigits[value >> 28]);
  return text;
}

std::string decimalText(std::uint32_t value) { return std::to_string(value); }

std::string hexByte(std::uint8_t byte) { return {kDigits[byte >> 4], kDigits[byte & 0x0F]}; }

std::string hexBytes(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size() * 2);
  for (char byte : bytes) text += hexByte(static_cast<std::uint8_t>(byte));
  return text;
}

}  // namespace quorlc
