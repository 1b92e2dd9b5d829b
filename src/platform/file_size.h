#pragma once

#include <cstdint>
#include <limits>
#include <optional>

namespace quorlc {

// A file's size as statFileSize gives it: nothing for a size that does not fit
// a signed 32-bit count, as a 32-bit stat fails on a larger file rather than
// report a wrapped size.
inline std::optional<std::int32_t> asFileSize(std::int64_t size) {
  if (size < 0 || size > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
  return static_cast<std::int32_t>(size);
}

}  // namespace quorlc
