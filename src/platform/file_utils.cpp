#include "platform/file_utils.h"

#include <fstream>

#include "platform/platform_files.h"

namespace quorlc {

std::int32_t fileSize(const std::string& path) { return statFileSize(path).value_or(0); }

bool writeFileCreatingFolders(const std::string& path, std::string_view bytes) {
  // The text before each backslash names a folder, shortest first; a path
  // that starts with a backslash yields an empty name, which cannot be made.
  for (std::size_t cut = path.find('\\'); cut != std::string::npos; cut = path.find('\\', cut + 1)) {
    const std::string folder = path.substr(0, cut);
    if (!pathExists(folder)) makeFolder(folder);
  }

  std::ofstream file = openForWriting(path);
  if (!file.is_open()) return false;
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffer, so a full disk may only show here.
  file.close();
  return !file.fail();
}

}  // namespace quorlc
