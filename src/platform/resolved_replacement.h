#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/file_replacement.h"

namespace quorlc {

// The system's own half of replaceFileContent, once symbolic links are
// resolved: `target` is the file itself (or the name of a new one). Each
// system has its own source file. Returns no failure on success, otherwise
// its cause and a short reason, with the target left as it was.
Failure replaceResolved(const std::filesystem::path& target, const ContentSource& content);

}  // namespace quorlc
