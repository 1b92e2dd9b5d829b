#include "format/compression.h"

#include <zlib.h>

#include <limits>

#include "format/stream_decoder.h"

namespace quorlc {

bool decompressString(std::string_view input, std::string& output, std::uint32_t initialCapacity) {
  StreamDecoder decoder(initialCapacity);
  if (!decoder.decode(input)) return false;
  output.assign(decoder.output().view());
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
