#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include <quorlc/byte_buffer.h>

namespace quorlc {

// What the search for a file's body stream found.
struct BodySearch {
  enum class Outcome {
    Found,      // `offset` is where the body stream starts; `content` holds its content
    NotFound,   // no offset holds a complete stream
    Abandoned,  // candidates that failed cost more than the search may spend
  };
  Outcome outcome = Outcome::NotFound;
  std::size_t offset = 0;
  ByteBuffer content;
};

// What the candidates that fail may cost in all: this many bytes taken and
// produced per byte of the file, plus a fixed allowance for small files.
inline constexpr std::uint64_t kSearchWorkPerFileByte = 8;
inline constexpr std::uint64_t kSearchWorkAllowance = 1 << 20;

// Finds the body stream of a compiled script file: the first offset from 1 up
// to (not including) `limit` at which a complete zlib stream decodes. Nothing
// in the file points to the body, so every 0x78 is a candidate; those whose
// two-byte header the decoder would refuse at once are passed over without a
// try. Every candidate that fails adds what it decoded to the search's work;
// once that passes kSearchWorkPerFileByte times the file's size plus
// kSearchWorkAllowance, the search stops and is abandoned. The candidate that
// crosses the line is still decoded to its end, since it may be the body.
BodySearch findBodyStream(std::string_view file, std::size_t limit);

}  // namespace quorlc
