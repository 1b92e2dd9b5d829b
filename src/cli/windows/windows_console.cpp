#include "cli/windows/windows_console.h"

#include <algorithm>

#include "platform/windows/windows_headers.h"

namespace quorlc {

bool isConsole(void* handle) {
  DWORD mode = 0;
  return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) != 0;
}

bool writeToConsole(void* handle, std::u16string_view text) {
  // Older consoles take only so much at once; a surrogate pair stays whole.
  constexpr std::size_t kSlice = 8192;
  while (!text.empty()) {
    std::size_t slice = std::min(text.size(), kSlice);
    if (slice < text.size() && text[slice] >= 0xDC00 && text[slice] <= 0xDFFF) --slice;
    DWORD done = 0;
    if (!WriteConsoleW(handle, text.data(), static_cast<DWORD>(slice), &done, nullptr) || done == 0) return false;
    text.remove_prefix(done);
  }
  return true;
}

}  // namespace quorlc
