#pragma once

#include <string_view>

namespace quorlc {

// The message behind quorlc_last_error, one per thread, so that threads that
// use different handles never see each other's failures.
const char* lastError() noexcept;
// Keeps `message` as this thread's last error, as one line of valid UTF-8
// (oneLineText), whatever bytes of a caller's path or text it carries. When
// even the message cannot be stored, the thread's last error says it ran out
// of memory.
void setLastError(std::string_view message) noexcept;
void clearLastError() noexcept;

}  // namespace quorlc
