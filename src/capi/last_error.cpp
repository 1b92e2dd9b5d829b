#include "capi/last_error.h"

#include <string>

#include "capi/one_line_text.h"

namespace quorlc {
namespace {

struct LastError {
  std::string text;
  const char* shown = "";
  Cause cause = Cause::None;
};

thread_local LastError threadError;

}  // namespace

const char* lastError() noexcept { return threadError.shown; }

Cause lastCause() noexcept { return threadError.cause; }

void setLastError(Cause cause, std::string_view message) noexcept {
  try {
    threadError.text = oneLineText(message);
    threadError.shown = threadError.text.c_str();
    threadError.cause = cause;
  } catch (...) {
    // Only the allocation can fail; this text needs none.
    threadError.shown = "out of memory";
    threadError.cause = Cause::NoMemory;
  }
}

void clearLastError() noexcept {
  threadError.shown = "";
  threadError.cause = Cause::None;
}

}  // namespace quorlc
