#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quorlc {

// The size in bytes of the file at `path`; 0 when there is no such file, it
// cannot be examined, or it is larger than 2147483647 bytes.
std::int32_t fileSize(const std::string& path);

// Creates the missing folders of `path` (only a backslash separates folders),
// then creates or truncates the file and writes `bytes` to it. Folders that
// cannot be created are passed over. Returns true only when the file was
// opened, every byte written and the file closed without error.
bool writeFileCreatingFolders(const std::string& path, std::string_view bytes);

}  // namespace quorlc
