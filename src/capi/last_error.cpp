#include "capi/last_error.h"

#include <string>

#include "capi/one_line_text.h"

namespace quorlc {
namespace {

struct LastError {
  std::string text;
  const char* shown = "";
};

thread_local LastError threadError;

}  // namespace

const char* lastError() noexcept { return threadError.shown; }

void setLastError(std::string_view message) noexcept {
  try {
    threadError.text = oneLineText(message);
    threadError.shown = threadError.text.c_str();
  } catch (...) {
    // Only the allocation can fail; this text needs none.
    threadError.shown = "out of memory";
  }
}

void clearLastError() noexcept { threadError.shown = ""; }

}  // namespace quorlc
