#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quorlc {

// Eight lowercase hexadecimal digits, zero-filled, no prefix.
std::string hex32(std::uint32_t value);
// Unsigned decimal digits without sign, fill or separators.
std::string decimalText(std::uint32_t value);
// Two lowercase hexadecimal digits of one byte, high nibble first.
std::string hexByte(std::uint8_t byte);
// hexByte of every byte, in order; empty for empty input.
std::string hexBytes(std::string_view bytes);

}  // namespace quorlc
