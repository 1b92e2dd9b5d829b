/*
 * Builds a path from UTF-8 text through a wide string, or gives nothing when that conversion
 * fails.
 */
#ifdef _WIN32

#include "platform/path_text.h"
#include "platform/windows/windows_text.h"

namespace quorlc {

std::optional<std::filesystem::path> pathFromText(const std::string& text) {
  std::optional<std::wstring> wide = wideFromUtf8(text);
  if (!wide) return std::nullopt;
  return std::filesystem::path(std::move(*wide));
}

}  // namespace quorlc

#endif
