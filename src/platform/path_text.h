#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace quorlc {

// The library takes paths as text: UTF-8 on Windows, the bytes the system
// uses elsewhere.

// Why a path text names no file on Windows.
inline constexpr std::string_view kPathNotUtf8 = "the path is not valid UTF-8";

// The std::filesystem path that `text` names; nothing when it is not valid
// UTF-8 on Windows. (There libstdc++ would convert narrow text by the ANSI
// code page instead, which names another file as soon as the path leaves
// ASCII.)
std::optional<std::filesystem::path> pathFromText(const std::string& text);

}  // namespace quorlc
