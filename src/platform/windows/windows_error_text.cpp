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


Cause causeOfWindowsError(unsigned long code) {
  switch (code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      return Cause::NoSuchFile;
    case ERROR_ACCESS_DENIED:
      return Cause::NoPermission;
    case ERROR_WRITE_PROTECT:
      return Cause::ReadOnlyFileSystem;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return Cause::NoSpace;
    // The system's text for these ("The process cannot access the file
    // because it is being used by another process") reads, after "cannot be
    // read", as if the file were damaged; the cause's says what to do.
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return Cause::InUse;
    case ERROR_FILENAME_EXCED_RANGE:
      return Cause::NameTooLong;
    default:
      return Cause::System;
  }
}

}  // namespace

Failure windowsFailure(unsigned long code) {
  const Cause cause = causeOfWindowsError(code);
  if (cause != Cause::System) return failureOf(cause);
  return {cause, windowsErrorText(code)};
}

std::string windowsErrorText(unsigned long code) {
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
