/*
 * Converts paths in two passes on Windows, one call to measure the result and one to fill a string
 * of that size; elsewhere the text passes through without conversion.
 */
#include "platform/narrow_path.h"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX  // keep std::min and std::max usable beside <windows.h>
#endif
#include <windows.h>
#endif

namespace quorlc {

#ifdef _WIN32

std::filesystem::path fromNarrowPath(const std::string& path) {
  // The system call takes a length of 0 as an error, so empty text is answered before it.
  if (path.empty()) return {};
  const int length = MultiByteToWideChar(CP_ACP, 0, path.data(), static_cast<int>(path.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_ACP, 0, path.data(), static_cast<int>(path.size()), wide.data(), length);
  return std::filesystem::path(wide);
}

std::string toNarrowPath(const std::filesystem::path& path) {
  const std::wstring& wide = path.native();
  if (wide.empty()) return {};
  const int size = static_cast<int>(wide.size());
  // Counts bytes, not characters: under UTF-8 a lone L'é' needs 2. With the size passed
  // explicitly, no terminator is counted.
  const int length = WideCharToMultiByte(CP_ACP, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  std::string narrow(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_ACP, 0, wide.data(), size, narrow.data(), length, nullptr, nullptr);
  return narrow;
}

#else

std::filesystem::path fromNarrowPath(const std::string& path) { return std::filesystem::path(path); }

std::string toNarrowPath(const std::filesystem::path& path) { return path.string(); }

#endif

}  // namespace quorlc
