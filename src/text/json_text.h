#pragma once

#include <string>
#include <string_view>

namespace quorlc {

// `bytes` as a JSON string, quotes included, in ASCII alone: the bytes are
// read as UTF-8, every character outside printable ASCII is written as a
// \u escape (a pair of them past U+FFFF), and each byte that is not part of
// a valid UTF-8 sequence (overlong forms and encoded surrogates included)
// becomes U+FFFD. The text is therefore lossy where the bytes are not
// UTF-8; callers that need the exact bytes give them as hex beside it.
std::string jsonString(std::string_view bytes);

}  // namespace quorlc
