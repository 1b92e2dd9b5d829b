#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace quorlc {

// The most bytes of the target's name that a temporary name keeps.
inline constexpr std::size_t kTemporaryStemSize = 32;

// The name of a temporary file that will replace the file named `target` (a
// name alone, no folder): hidden, beginning with the target's name, cut to
// kTemporaryStemSize bytes where a UTF-8 character begins, then ".quorlc-",
// six letters or digits drawn from `salt` and ".tmp" (".tank.qcs.quorlc-
// 4f9k2x.tmp"). Never longer than 51 bytes, so it fits every file system that
// holds the target, whatever the target's length.
std::string temporaryName(std::string_view target, std::uint64_t salt);

}  // namespace quorlc
