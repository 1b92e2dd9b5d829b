#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quorlc {

// The printable text of one byte: a backslash and a letter for 00, 07, 08,
// 09, 0A, 0D and the backslash itself; a backslash, x and two lowercase digits
// for every other byte below 0x20 or from 0x80; the byte itself otherwise.
std::string escapeByte(std::uint8_t byte);
// escapeByte of every byte, in order.
std::string escapeText(std::string_view bytes);

}  // namespace quorlc
