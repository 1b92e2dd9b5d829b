/*
 * Takes the text's bytes as the path, so a result is always present.
 */
#ifndef _WIN32

#include "platform/path_text.h"

namespace quorlc {

std::optional<std::filesystem::path> pathFromText(const std::string& text) { return std::filesystem::path(text); }

}  // namespace quorlc

#endif
