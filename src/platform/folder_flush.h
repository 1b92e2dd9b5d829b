#pragma once

#include <filesystem>
#include <string>

namespace quorlc {

// Flushes the folder that holds `target` to the disk, so that a rename into it
// survives a crash. Returns an empty text on success, otherwise the reason.
// Does nothing on Windows, where no folder can be opened to flush it.
std::string flushFolderOf(const std::filesystem::path& target);

}  // namespace quorlc
