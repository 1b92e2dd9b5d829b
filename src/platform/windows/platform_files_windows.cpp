#ifdef _WIN32

#include <filesystem>

#include "platform/file_size.h"
#include "platform/platform_files.h"
#include "platform/windows/windows_headers.h"
#include "platform/windows/windows_path.h"

namespace quorlc {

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

}  // namespace quorlc

#endif
