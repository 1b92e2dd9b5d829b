#pragma once

#include <exception>
#include <new>
#include <string_view>

#include <quorlc/quorlc.h>
#include "capi/last_error.h"

namespace quorlc {

// Keeps `message` as this thread's last error and returns `status`.
inline quorlc_status failWith(quorlc_status status, std::string_view message) noexcept {
  setLastError(message);
  return status;
}

// Runs `call`, which returns a status, so that no exception leaves the C
// interface: running out of memory comes back as QUORLC_ERROR_NO_MEMORY and
// any other exception as QUORLC_ERROR_INTERNAL with its message. The last
// error is empty again unless the call fails.
template <typename Call>
quorlc_status guardedCall(Call&& call) noexcept {
  clearLastError();
  try {
    return call();
  } catch (const std::bad_alloc&) {
    return failWith(QUORLC_ERROR_NO_MEMORY, "out of memory");
  } catch (const std::exception& error) {
    return failWith(QUORLC_ERROR_INTERNAL, error.what());
  } catch (...) {
    return failWith(QUORLC_ERROR_INTERNAL, "unexpected failure");
  }
}

}  // namespace quorlc
