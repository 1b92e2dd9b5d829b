#include "script/stream_decoder.h"

#include <algorithm>
#include <limits>

#include "script/compression.h"

namespace quorlc {
namespace {

// zlib counts in uInt; larger inputs and outputs go in slices of at most this.
constexpr std::size_t kMaxSlice = std::numeric_limits<uInt>::max();

}  // namespace

StreamDecoder::StreamDecoder(std::uint32_t initialCapacity)
    : initialCapacity_(std::max<std::uint32_t>(initialCapacity, 1)) {
  ready_ = inflateInit(&stream_) == Z_OK;
}

StreamDecoder::~StreamDecoder() {
  if (ready_) inflateEnd(&stream_);
}

bool StreamDecoder::decode(std::string_view input) {
  output_.clear();
  lastWork_ = 0;
  // Reset keeps the inflate window allocated, so a new try costs no allocation.
  if (!ready_ || inflateReset(&stream_) != Z_OK) return false;
  output_.reserve(initialCapacity_);

  std::size_t inputLeft = input.size();
  stream_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data()));
  stream_.avail_in = 0;
  bool complete = false;
  for (;;) {
    if (stream_.avail_in == 0 && inputLeft > 0) {
      stream_.avail_in = static_cast<uInt>(std::min(kMaxSlice, inputLeft));
      inputLeft -= stream_.avail_in;
    }
    if (output_.size() == output_.capacity()) {
      if (output_.capacity() >= kMaxChunkContent) break;  // the content would not fit a 32-bit length
      output_.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(kMaxChunkContent, 2 * std::uint64_t{output_.capacity()})));
    }
    const std::size_t room = std::min(kMaxSlice, output_.capacity() - output_.size());
    stream_.next_out = reinterpret_cast<Bytef*>(output_.room());
    stream_.avail_out = static_cast<uInt>(room);
    const int result = inflate(&stream_, Z_NO_FLUSH);
    output_.grow(room - stream_.avail_out);
    if (result == Z_STREAM_END) {
      complete = true;
      break;
    }
    if (result != Z_OK && result != Z_BUF_ERROR) break;  // data, dictionary or memory error
    // Z_BUF_ERROR with room left and no input left: the input ended inside the stream.
    if (stream_.avail_out != 0 && stream_.avail_in == 0 && inputLeft == 0) break;
  }
  const std::uint64_t consumed = input.size() - inputLeft - stream_.avail_in;
  lastWork_ = consumed + output_.size();
  return complete;
}

}  // namespace quorlc
