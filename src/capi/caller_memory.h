#pragma once

#include <string_view>

namespace quorlc {

// A copy of `bytes`, followed by a zero byte, in memory that the caller of
// the C interface owns and releases with quorlc_free. Throws std::bad_alloc
// when the memory cannot be had.
char* copyForCaller(std::string_view bytes);

}  // namespace quorlc
