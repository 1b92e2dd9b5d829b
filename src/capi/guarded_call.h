#pragma once

#include <exception>
#include <new>
#include <string_view>

#include <quorlc/failure.h>
#include <quorlc/quorlc.h>
#include "capi/last_error.h"

namespace quorlc {

// Keeps `cause` and `message` as this thread's last error and returns `status`.
inline quorlc_status failWith(quorlc_status status, Cause cause, std::string_view message) noexcept {
  setLastError(cause, message);
  return status;
}

// The same with the cause that `status` alone gives: an argument the
// function does not take, lack of memory, a listing cut short, a stop.
inline quorlc_status failWith(quorlc_status status, std::string_view message) noexcept {
  Cause cause = Cause::Internal;
  switch (status) {
    case QUORLC_ERROR_ARGUMENT:
      cause = Cause::Argument;
      break;
    case QUORLC_ERROR_NO_MEMORY:
      cause = Cause::NoMemory;
      break;
    case QUORLC_ERROR_LISTING:
      cause = Cause::CodeCut;
      break;
    case QUORLC_ERROR_STOPPED:
      cause = Cause::Stopped;
      break;
    default:
      break;
  }
  return failWith(status, cause, message);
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
