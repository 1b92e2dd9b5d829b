#pragma once

#include <filesystem>
#include <string>

namespace quorlc {

// std::filesystem paths to and from the narrow text that the system's own
// file functions take: on Windows the active code page (UTF-8 under the
// tool's manifest), elsewhere the bytes as they are. On Windows libstdc++
// converts narrow text by the C locale instead, which names another file as
// soon as the path leaves ASCII.

std::filesystem::path fromNarrowPath(const std::string& path);

// Text that cannot be written in the active code page becomes '?', as in the
// system's own narrow functions.
std::string toNarrowPath(const std::filesystem::path& path);

}  // namespace quorlc
