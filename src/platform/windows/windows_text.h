#pragma once

#ifdef _WIN32

#include <optional>
#include <string>
#include <string_view>

#include "platform/utf16_text.h"

namespace quorlc {

// UTF-8 to and from the wchar_t text of the wide Windows functions (UTF-16
// there), copied unit by unit, with the checks of utf16_text.h.

inline std::optional<std::wstring> wideFromUtf8(std::string_view text) {
  const std::optional<std::u16string> wide = utf16FromUtf8(text);
  if (!wide) return std::nullopt;
  return std::wstring(wide->begin(), wide->end());
}

inline std::optional<std::string> utf8FromWide(std::wstring_view text) {
  return utf8FromUtf16(std::u16string(text.begin(), text.end()));
}

}  // namespace quorlc

#endif
