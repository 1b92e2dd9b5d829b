#include "platform/platform_files.h"

#include <limits>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX  // keep std::min and std::max usable beside <windows.h>
#endif
#include <direct.h>
#include <sys/stat.h>
#include <windows.h>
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

#ifdef _WIN32

const std::string& nativePath(const std::string& path) { return path; }

#else

std::string nativePath(const std::string& path) {
  std::string native = path;
  std::replace(native.begin(), native.end(), '\\', '/');
  return native;
}

#endif

}  // namespace

#ifdef _WIN32

bool pathExists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

void makeFolder(const std::string& path) { _mkdir(path.c_str()); }

std::optional<std::int32_t> statFileSize(const std::string& path) {
  struct _stat64 status;
  if (_stat64(path.c_str(), &status) != 0) return std::nullopt;
  return asFileSize(status.st_size);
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

#endif

std::ofstream openForWriting(const std::string& path) {
  return std::ofstream(nativePath(path), std::ios::binary | std::ios::trunc);
}

}  // namespace quorlc
