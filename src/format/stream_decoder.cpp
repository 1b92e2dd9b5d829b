#include "format/stream_decoder.h"

#include <algorithm>
#include <limits>
#include <new>

#include "format/compression.h"

namespace quorlc {
namespace {

// zlib counts in uInt; larger inputs and outputs go in slices of at most this.
constexpr std::size_t kMaxSlice = std::numeric_limits<uInt>::max();
// Content beyond what is kept is decoded into this much scratch space at a time.
constexpr std::size_t kDiscardSize = 64 * 1024;

// Whether the thread's decoder is leased.
thread_local bool threadDecoderLeased = false;

StreamDecoder& threadDecoder() {
  thread_local StreamDecoder decoder(kInitialDecompressCapacity);
  return decoder;
}

}  // namespace

DecoderLease::DecoderLease() {
  if (threadDecoderLeased) {
    own_ = std::make_unique<StreamDecoder>(kInitialDecompressCapacity);
    decoder_ = own_.get();
    return;
  }
  decoder_ = &threadDecoder();
  threadDecoderLeased = true;
}

DecoderLease::~DecoderLease() {
  if (!own_) threadDecoderLeased = false;
}

ByteBuffer StreamDecoder::handOutput() {
  if (output_.size() <= kCopiedOutputSize) return ByteBuffer(output_.view());
  ByteBuffer taken = takeOutput();
  taken.shrinkToFit();
  return taken;
}

StreamDecoder::StreamDecoder(std::uint32_t initialCapacity)
    : initialCapacity_(std::max<std::uint32_t>(initialCapacity, 1)) {
  const int init = inflateInit(&stream_);
  // Out of memory is no damaged stream: it must not read as one.
  if (init == Z_MEM_ERROR) throw std::bad_alloc();
  ready_ = init == Z_OK;
}

StreamDecoder::~StreamDecoder() {
  if (ready_) inflateEnd(&stream_);
}

bool StreamDecoder::decode(std::string_view input, std::size_t keep) {
  output_.clear();
  lastWork_ = 0;
  // Reset keeps the inflate window allocated, so a new try costs no allocation.
  if (!ready_ || inflateReset(&stream_) != Z_OK) return false;
  output_.reserve(std::min(keep, initialCapacity_));

  std::size_t inputLeft = input.size();
  std::uint64_t produced = 0;
  stream_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data()));
  stream_.avail_in = 0;
  bool complete = false;
  for (;;) {
    if (stream_.avail_in == 0 && inputLeft > 0) {
      stream_.avail_in = static_cast<uInt>(std::min(kMaxSlice, inputLeft));
      inputLeft -= stream_.avail_in;
    }
    if (produced > kMaxChunkContent) break;  // the content would not fit a 32-bit length
    const bool keeping = output_.size() < keep && output_.size() < kMaxChunkContent;
    if (keeping && output_.size() == output_.capacity()) {
      output_.reserve(static_cast<std::size_t>(
          std::min<std::uint64_t>({keep, kMaxChunkContent, 2 * std::uint64_t{output_.capacity()}})));
    }
    if (!keeping) discarded_.reserve(kDiscardSize);
    ByteBuffer& sink = keeping ? output_ : discarded_;
    std::size_t room = sink.capacity() - sink.size();
    // One byte past the largest content lets a stream of exactly that size end.
    room = static_cast<std::size_t>(std::min<std::uint64_t>({room, kMaxSlice, kMaxChunkContent + 1 - produced}));
    stream_.next_out = reinterpret_cast<Bytef*>(sink.room());
    stream_.avail_out = static_cast<uInt>(room);
    const int result = inflate(&stream_, Z_NO_FLUSH);
    const std::size_t written = room - stream_.avail_out;
    produced += written;
    if (keeping) output_.grow(written);
    if (result == Z_STREAM_END) {
      complete = produced <= kMaxChunkContent;
      break;
    }
    if (result == Z_MEM_ERROR) throw std::bad_alloc();
    if (result != Z_OK && result != Z_BUF_ERROR) break;  // data or dictionary error
    // Room left and no input left: the input ended inside the stream.
    if (stream_.avail_out != 0 && stream_.avail_in == 0 && inputLeft == 0) break;
  }
  const std::uint64_t consumed = input.size() - inputLeft - stream_.avail_in;
  lastWork_ = consumed + produced;
  return complete;
}

}  // namespace quorlc
