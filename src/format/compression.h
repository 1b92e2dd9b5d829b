#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/content_sink.h"

namespace quorlc {

// The capacity every caller starts decompression with.
inline constexpr std::uint32_t kInitialDecompressCapacity = 1024;

// The largest chunk content a 32-bit length can state.
inline constexpr std::uint64_t kMaxChunkContent = 0xFFFFFFFFu;

// Decodes the zlib stream at the start of `input`; bytes after the end of the
// stream are ignored. On success replaces `output` with the content and returns
// true. Damaged, truncated or empty input, a stream that needs a preset
// dictionary, and content larger than kMaxChunkContent give false with `output`
// left as it was. The output buffer starts at `initialCapacity` bytes and
// doubles as needed.
bool decompressString(std::string_view input, std::string& output, std::uint32_t initialCapacity);

// The most bytes compressInPieces hands to its sink at once.
inline constexpr std::size_t kCompressedPieceSize = 64 * 1024;

// Encodes `input` as one zlib stream at zlib's default level, strategy and
// window, the bytes zlib's compress() gives, and writes the stream into `sink`
// in order, in pieces of at most kCompressedPieceSize bytes, so that the whole
// stream is never held in memory. Each thread keeps one deflate state and
// its output piece for all its streams, so that a stream allocates nothing
// once the thread has made one as large. True once the stream is written; false as
// soon as the sink refuses a piece (the rest is not made) or zlib fails.
// Throws std::bad_alloc when zlib cannot get its memory.
bool compressInPieces(std::string_view input, ContentSink& sink);

// Encodes `input` as one zlib stream, as compressInPieces does. On success
// replaces `output` and returns true; on failure returns false with `output`
// unchanged. Throws std::bad_alloc when memory runs out.
bool compressString(std::string_view input, std::string& output);

}  // namespace quorlc
