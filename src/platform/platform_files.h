#pragma once

#include <cstdint>
#include <fstream>
#include <optional>
#include <string>

namespace quorlc {

// The few file-system calls the utilities need. Paths are written as on
// Windows, with the backslash between folders; on other systems each backslash
// is turned into '/' before the path reaches the system.

// True when anything (a file or a folder) exists at `path`.
bool pathExists(const std::string& path);

// Creates the folder `path`; a failure (parent missing, entry already there)
// is silent and changes nothing.
void makeFolder(const std::string& path);

// The size of the file at `path`, or nothing when it cannot be examined or its
// size does not fit a signed 32-bit count. A folder has the size 0.
std::optional<std::int32_t> statFileSize(const std::string& path);

// Opens `path` for writing raw bytes, creating or truncating the file; the
// stream is not open when that fails.
std::ofstream openForWriting(const std::string& path);

}  // namespace quorlc
