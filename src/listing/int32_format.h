#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quorlc {

// How many conversions a printf-style `format` holds, provided that each one
// formats an int: optional flags (- + space # 0), a width and a precision in
// digits, then d, i, o, u, x or X. "%%" is no conversion. nullopt when any
// conversion is of another kind or the format ends inside one.
std::optional<int> int32ConversionCount(std::string_view format);

// `format` applied to `value` as printf applies it. The empty text when the
// format holds more than one conversion or one that is not for an int, so
// that no format can read an argument that is not there.
std::string formatInt32(const std::string& format, std::int32_t value);

}  // namespace quorlc
