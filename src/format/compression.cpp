#include "format/compression.h"

#include <zlib.h>

#include <algorithm>
#include <limits>
#include <new>
#include <vector>

#include "format/stream_decoder.h"

namespace quorlc {
namespace {

// Ends the deflate state on every path out of compressInPieces.
struct DeflateEnd {
  z_stream* stream;
  ~DeflateEnd() { deflateEnd(stream); }
};

}  // namespace

bool decompressString(std::string_view input, std::string& output, std::uint32_t initialCapacity) {
  StreamDecoder decoder(initialCapacity);
  if (!decoder.decode(input)) return false;
  output.assign(decoder.output().view());
  return true;
}

bool compressInPieces(std::string_view input, ContentSink& sink) {
  z_stream stream{};
  const int init = deflateInit(&stream, Z_DEFAULT_COMPRESSION);
  if (init == Z_MEM_ERROR) throw std::bad_alloc();
  if (init != Z_OK) return false;
  const DeflateEnd end{&stream};

  // Input goes in as compress() feeds it: all at once, in slices of what a
  // uInt counts, the last with Z_FINISH. How the output is taken out does not
  // change the bytes deflate makes.
  constexpr std::size_t kMaxSlice = std::numeric_limits<uInt>::max();
  std::vector<unsigned char> piece(kCompressedPieceSize);
  std::size_t inputLeft = input.size();
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data()));
  for (;;) {
    if (stream.avail_in == 0) {
      stream.avail_in = static_cast<uInt>(std::min(kMaxSlice, inputLeft));
      inputLeft -= stream.avail_in;
    }
    stream.next_out = piece.data();
    stream.avail_out = static_cast<uInt>(piece.size());
    const int result = deflate(&stream, inputLeft > 0 ? Z_NO_FLUSH : Z_FINISH);
    if (result != Z_OK && result != Z_STREAM_END) return false;
    const std::size_t made = piece.size() - stream.avail_out;
    if (made > 0 && !sink.write(std::string_view(reinterpret_cast<const char*>(piece.data()), made))) return false;
    if (result == Z_STREAM_END) return true;
  }
}

bool compressString(std::string_view input, std::string& output) {
  std::string stream;
  StringSink sink(stream);
  if (!compressInPieces(input, sink)) return false;
  output = std::move(stream);
  return true;
}

}  // namespace quorlc
