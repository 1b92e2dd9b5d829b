#pragma once

#ifdef _WIN32

#include <string>
#include <string_view>

namespace quorlc {

// A path as the wide Windows file functions take it, or why there is none.
struct WindowsPath {
  std::wstring path;
  std::string error;  // empty when `path` is good

  explicit operator bool() const { return error.empty(); }
};

// The full form of `path` (UTF-8, '/' or '\' between folders, relative to the
// current folder or absolute) for the wide file functions: UTF-16, made
// absolute, with the "\\?\" prefix that lifts the MAX_PATH limit. A path that
// is not valid UTF-8, holds a zero byte or is empty has no such form.
WindowsPath windowsPath(std::string_view path);
// The same from a path already in UTF-16.
WindowsPath windowsPath(std::wstring_view path);

// The UTF-8 text a user knows for a full path: without the "\\?\" prefix.
std::string userPath(std::wstring_view path);

// The folder part of a full path, with its trailing backslash.
std::wstring folderOf(std::wstring_view path);

}  // namespace quorlc

#endif
