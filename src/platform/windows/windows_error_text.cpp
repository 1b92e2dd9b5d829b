#ifdef _WIN32

#include "platform/windows/windows_error_text.h"

#include <memory>
#include <optional>
#include <string_view>

#include "platform/windows/windows_headers.h"
#include "platform/windows/windows_text.h"

namespace quorlc {
namespace {

struct LocalFreer {
  void operator()(wchar_t* text) const { LocalFree(text); }
};

}  // namespace

std::string windowsErrorText(unsigned long code) {
  // The system's text ("The process cannot access the file because it is
  // being used by another process") reads, after "cannot be read", as if the
  // file were damaged; this says what happened and what to do.
  if (code == ERROR_SHARING_VIOLATION || code == ERROR_LOCK_VIOLATION)
    return "the file is open in another program; close it there and try again";
  // The wide text, so that a message in any language reaches the console whole.
  wchar_t* raw = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
      reinterpret_cast<wchar_t*>(&raw), 0, nullptr);
  const std::unique_ptr<wchar_t, LocalFreer> owned(raw);
  std::wstring_view text(raw, length);
  while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' ' || text.back() == L'.'))
    text.remove_suffix(1);
  const std::optional<std::string> utf8 = utf8FromWide(text);
  if (!utf8 || utf8->empty()) return "error " + std::to_string(code);
  return *utf8;
}

}  // namespace quorlc

#endif
