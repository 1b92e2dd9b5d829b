/*
 * Builds a path from text, on Windows through a UTF-8 conversion that may yield nothing, elsewhere
 * straight from the bytes.
 */
#include "platform/path_text.h"

#ifdef _WIN32
#include "platform/windows/windows_text.h"
#endif

namespace quorlc {

std::optional<std::filesystem::path> pathFromText(const std::string& text) {
#ifdef _WIN32
  std::optional<std::wstring> wide = wideFromUtf8(text);
  if (!wide) return std::nullopt;
  return std::filesystem::path(std::move(*wide));
#else
  return std::filesystem::path(text);
#endif
}

}  // namespace quorlc
