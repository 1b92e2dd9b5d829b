/*
 * Answers the file-system calls through POSIX, turning every backslash in a path into a slash
 * first, so no name containing a backslash can be reached.
 */
#ifndef _WIN32

#include <sys/stat.h>

#include <algorithm>

#include "platform/file_size.h"
#include "platform/platform_files.h"

namespace quorlc {
namespace {

std::string nativePath(const std::string& path) {
  std::string native = path;
  std::replace(native.begin(), native.end(), '\\', '/');
  return native;
}

}  // namespace

bool pathExists(const std::string& path) {
  struct stat status;
  // stat follows symbolic links, so a link whose target is gone counts as missing.
  return ::stat(nativePath(path).c_str(), &status) == 0;
}

// Makes one level only, so parents must come first; the umask narrows 0777.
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

}  // namespace quorlc

#endif
