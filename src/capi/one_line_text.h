#pragma once

#include <string>
#include <string_view>

namespace quorlc {

// `text` as one line of valid UTF-8, for messages that carry paths and
// other texts a caller gave: valid UTF-8 passes unchanged; a control
// character (C0, DEL) and a byte that is not part of a valid sequence become
// their escape ("\n", "\x01", "\xff"); the C1 controls and the line and
// paragraph separators, which some decoders split lines at, become "\u0085",
// "\u2028", "\u2029". A backslash stays itself, so Windows paths read as
// typed.
std::string oneLineText(std::string_view text);

}  // namespace quorlc
