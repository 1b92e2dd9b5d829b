#pragma once

#include <cstdint>
#include <string>
#include <string_view>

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

// Encodes `input` as one zlib stream at the default level. On success replaces
// `output` and returns true; on failure returns false with `output` unchanged.
bool compressString(std::string_view input, std::string& output);

}  // namespace quorlc
