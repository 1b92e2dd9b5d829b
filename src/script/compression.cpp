#include "script/compression.h"

#include <zlib.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <vector>

namespace quorlc {
namespace {

// Ends the inflate stream on every path out of decompressString.
class InflateGuard {
 public:
  explicit InflateGuard(z_stream& stream) : stream_(stream) {}
  InflateGuard(const InflateGuard&) = delete;
  InflateGuard& operator=(const InflateGuard&) = delete;
  ~InflateGuard() { inflateEnd(&stream_); }

 private:
  z_stream& stream_;
};

// zlib counts in uInt; larger inputs are fed in slices of at most this size.
constexpr std::size_t kMaxSlice = std::numeric_limits<uInt>::max();

}  // namespace

bool decompressString(std::string_view input, std::string& output, std::uint32_t initialCapacity) {
  z_stream stream{};
  if (inflateInit(&stream) != Z_OK) return false;
  InflateGuard guard(stream);

  // The output goes into pieces whose sizes double the total capacity each
  // time one fills (the capacities seen are initialCapacity, twice that, ...),
  // so no decoded byte is moved until the final copy.
  struct Piece {
    std::unique_ptr<unsigned char[]> bytes;  // left uninitialised: pages are touched only as inflate fills them
    std::size_t size;
  };
  std::vector<Piece> pieces;
  std::uint64_t capacity = 0;
  auto addPiece = [&]() -> bool {
    std::uint64_t size = capacity == 0 ? std::max<std::uint32_t>(initialCapacity, 1) : capacity;
    size = std::min<std::uint64_t>(size, kMaxChunkContent - capacity);
    if (size == 0) return false;  // the content would not fit a 32-bit length
    pieces.push_back({std::make_unique_for_overwrite<unsigned char[]>(static_cast<std::size_t>(size)),
                      static_cast<std::size_t>(size)});
    capacity += size;
    stream.next_out = pieces.back().bytes.get();
    stream.avail_out = static_cast<uInt>(size);
    return true;
  };
  if (!addPiece()) return false;

  std::size_t inputUsed = 0;
  for (;;) {
    if (stream.avail_in == 0 && inputUsed < input.size()) {
      const std::size_t slice = std::min(kMaxSlice, input.size() - inputUsed);
      stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data() + inputUsed));
      stream.avail_in = static_cast<uInt>(slice);
      inputUsed += slice;
    }
    const int result = inflate(&stream, Z_NO_FLUSH);
    if (result == Z_STREAM_END) break;
    if (result != Z_OK && result != Z_BUF_ERROR) return false;  // data, dictionary or memory error
    if (stream.avail_out == 0) {
      if (!addPiece()) return false;
    } else if (stream.avail_in == 0 && inputUsed == input.size()) {
      return false;  // the input ended inside the stream
    }
  }

  const std::size_t total = static_cast<std::size_t>(capacity - stream.avail_out);
  std::string content;
  content.reserve(total);
  for (const Piece& piece : pieces)
    content.append(reinterpret_cast<const char*>(piece.bytes.get()), std::min(piece.size, total - content.size()));
  output = std::move(content);
  return true;
}

bool compressString(std::string_view input, std::string& output) {
  const std::uint64_t n = input.size();
  std::uint64_t capacity = n + n / 64 + 12;
  for (int attempt = 0; attempt < 2; ++attempt, capacity *= 2) {
    if (n > std::numeric_limits<uLong>::max() || capacity > std::numeric_limits<uLong>::max()) return false;
    std::string buffer(static_cast<std::size_t>(capacity), '\0');
    uLongf length = static_cast<uLongf>(capacity);
    const int result = compress(reinterpret_cast<Bytef*>(buffer.data()), &length,
                                reinterpret_cast<const Bytef*>(input.data()), static_cast<uLong>(n));
    if (result == Z_OK) {
      buffer.resize(length);
      output = std::move(buffer);
      return true;
    }
    if (result != Z_BUF_ERROR) return false;
  }
  return false;
}

}  // namespace quorlc
