#pragma once

#include <cstdint>
#include <string>

namespace quorlc {

// Eight lowercase hexadecimal digits, zero-filled, no prefix.
std::string hex32(std::uint32_t value);
// Unsigned decimal digits without sign, fill or separators.
std::string decimalText(std::uint32_t value);

}  // namespace quorlc
