// The consumer's own header, under a name the library also uses inside.
#pragma once

namespace consumer {
inline constexpr int kCompressionLevel = 0;
}
