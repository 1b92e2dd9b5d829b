// The consumer's own header, under a name the library also uses inside:
// the library's headers must never reach this file in its place.
#pragma once

namespace consumer {
inline constexpr const char* kScriptFolder = "the consumer's script folder";
}
