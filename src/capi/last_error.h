#pragma once

#include <string_view>

#include <quorlc/failure.h>

namespace quorlc {

// The message and cause behind quorlc_last_error and quorlc_last_cause, one
// per thread, so that threads that use different handles never see each
// other's failures.
const char* lastError() noexcept;
Cause lastCause() noexcept;
// Keeps `cause` and `message` as this thread's last error, the message as one
// line of valid UTF-8 (oneLineText), whatever bytes of a caller's path or
// text it carries. When even the message cannot be stored, the thread's last
// error says it ran out of memory, with that cause.
void setLastError(Cause cause, std::string_view message) noexcept;
void clearLastError() noexcept;

}  // namespace quorlc
