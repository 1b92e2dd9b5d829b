#ifdef _WIN32

#include "platform/windows/windows_path.h"

#include <algorithm>
#include <optional>

#include "platform/path_text.h"
#include "platform/windows/windows_error_text.h"
#include "platform/windows/windows_headers.h"
#include "platform/windows/windows_text.h"

namespace quorlc {
namespace {

constexpr std::wstring_view kLongPrefix = L"\\\\?\\";
constexpr std::wstring_view kLongUncPrefix = L"\\\\?\\UNC\\";
constexpr std::wstring_view kDevicePrefix = L"\\\\.\\";

WindowsPath failed(std::string error) { return {{}, std::move(error)}; }

}  // namespace

WindowsPath windowsPath(std::string_view path) {
  const std::optional<std::wstring> wide = wideFromUtf8(path);
  if (!wide) return failed(std::string(kPathNotUtf8));
  return windowsPath(*wide);
}

WindowsPath windowsPath(std::wstring_view path) {
  if (path.empty()) return failed("empty path");
  // The wide functions would stop at the zero and name another file.
  if (path.find(L'\0') != std::wstring_view::npos) return failed("the path holds a zero byte");
  // Already in a form that the system takes as it is.
  if (path.starts_with(kLongPrefix) || path.starts_with(kDevicePrefix)) return {std::wstring(path), {}};

  std::wstring given(path);
  std::replace(given.begin(), given.end(), L'/', L'\\');
  // Makes it absolute and resolves "." and ".." as the system would; the
  // "\\?\" form takes every name literally.
  std::wstring full(given.size() + MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetFullPathNameW(given.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (length == 0) return failed(windowsErrorText(GetLastError()));
    if (length < full.size()) {
      full.resize(length);
      break;
    }
    full.resize(length);
  }
  if (full.starts_with(kDevicePrefix) || full.starts_with(kLongPrefix)) return {full, {}};
  if (full.starts_with(L"\\\\")) return {std::wstring(kLongUncPrefix) + full.substr(2), {}};
  return {std::wstring(kLongPrefix) + full, {}};
}

std::string userPath(std::wstring_view path) {
  std::wstring shown;
  if (path.starts_with(kLongUncPrefix))
    shown = L"\\\\" + std::wstring(path.substr(kLongUncPrefix.size()));
  else if (path.starts_with(kLongPrefix))
    shown = path.substr(kLongPrefix.size());
  else
    shown = path;
  const std::optional<std::string> text = utf8FromWide(shown);
  // The system hands out names that are not valid UTF-16 only when a program made them so.
  return text ? *text : "(a name that is not valid Unicode)";
}

std::wstring folderOf(std::wstring_view path) {
  const std::size_t cut = path.find_last_of(L'\\');
  return std::wstring(cut == std::wstring_view::npos ? std::wstring_view() : path.substr(0, cut + 1));
}

}  // namespace quorlc

#endif
