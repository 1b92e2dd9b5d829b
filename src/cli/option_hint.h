#pragma once

#include <optional>
#include <string_view>

namespace quorlc {

// The option that may follow the script's path and is the closest to
// `parameter`: the same but for upper and lower case, or within two edits
// (a letter added, dropped, changed, or two neighbours swapped), but never
// more than half of the option's name after its dashes. Nothing when no
// option is that close; of equally close ones, the first in the usage.
std::optional<std::string_view> closeOption(std::string_view parameter);

// The same for a first argument that names no file: --help and --version,
// which stand in the first place, or else an option that follows the path.
std::optional<std::string_view> closeFirstOption(std::string_view argument);

// True when `argument` is, exactly, an option that may follow the script's path.
bool isOption(std::string_view argument);

// True when `argument` asks for help the way other programs, Windows ones
// above all, take it (/help, /h, -?, --Help, ...), but is none of the exact
// forms that print the usage (--help, -h, /?).
bool looksLikeHelpRequest(std::string_view argument);

}  // namespace quorlc
