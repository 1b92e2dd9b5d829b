#pragma once

#include <filesystem>
#include <string>

namespace quorlc {

// The folder that holds `target`: its parent, or "." for a bare name.
inline std::filesystem::path folderOf(const std::filesystem::path& target) {
  return target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
}

// Flushes `folder` to the disk, so that a rename inside it survives a crash.
// Returns an empty text on success, otherwise the reason; allocates nothing
// on success. Does nothing on Windows, where no folder can be opened to flush
// it.
std::string flushFolder(const std::filesystem::path& folder);

}  // namespace quorlc
