#include "platform/platform_files.h"

#include <limits>

#ifdef _WIN32
#include <filesystem>

#include "platform/windows/windows_headers.h"
#include "platform/windows/windows_path.h"
#else
#include <sys/stat.h>

#include <algorithm>
#endif

namespace quorlc {
namespace {

std::optional<std::int32_t> asFileSize(std::int64_t size) {
  // A 32-bit stat fails on a larger file rather than report a wrapped size.
  if (size < 0 || size > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
  return static_cast<std::int32_t>(size);
}

#ifndef _WIN32

std::string nativePath(const std::string& path) {
  std::string native = path;
  std::replace(native.begin(), native.end(), '\\', '/');
  return native;
}

#endif

}  // namespace

#ifdef _WIN32

// Each call takes the path's long form, so that any name of any length works.

bool pathExists(const std::string& path) {
  const WindowsPath name = windowsPath(path);
  return name && GetFileAttributesW(name.path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

void makeFolder(const std::string& path) {
  if (const WindowsPath name = windowsPath(path)) CreateDirectoryW(name.path.c_str(), nullptr);
}

std::optional<std::int32_t> statFileSize(const std::string& path) {
  const WindowsPath name = windowsPath(path);
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!name || !GetFileAttributesExW(name.path.c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
  if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return 0;
  return asFileSize((static_cast<std::int64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow);
}

std::ofstream openForWriting(const std::string& path) {
  const WindowsPath name = windowsPath(path);
  if (!name) return {};
  // libstdc++ opens a wide path with _wfopen, which takes the long form.
  return std::ofstream(std::filesystem::path(name.path), std::ios::binary | std::ios::trunc);
}

#else

bool pathExists(const std::string& path) {
  struct stat status;
  return ::stat(nativePath(path).c_str(), &status) == 0;
}

void makeFolder(const std::string& path) { ::mkdir(nativePath(path).c_str(), 0777); }

std::optional<std::int32_t> statFileSize(const std::string& path) {
  struct stat status;
  if (::stat(nativePath(path).c_str(), &status) != 0) return std::nullopt;
  // Windows reports a folder's size as 0, not the size of its entry table.
  if (S_ISDIR(status.st_mode)) return 0;
  return asFileSize(status.st_size);
}

std::ofstream openForWriting(const std::string& path) {
  return std::ofstream(nativePath(path), std::ios::binary | std::ios::trunc);
}

#endif

}  // namespace quorlc
