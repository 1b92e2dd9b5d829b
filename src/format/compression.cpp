#include "format/compression.h"

#include <zlib.h>

#include <algorithm>
#include <limits>
#include <new>

#include <quorlc/byte_buffer.h>

#include "format/stream_decoder.h"

namespace quorlc {
namespace {

// One deflate state per thread, reset for each stream. Making a state costs
// some 270 KiB in five allocations (and clearing a 64 KiB hash table), which
// the allocator hands back to the system after every stream: a save of a
// small script would cost far more in allocation and in trimming the heap
// than in compressing, and threads that save at once would contend in the
// allocator. The output piece is kept with it, grown to what a stream needs.
class ThreadDeflater {
 public:
  ThreadDeflater() = default;
  ThreadDeflater(const ThreadDeflater&) = delete;
  ThreadDeflater& operator=(const ThreadDeflater&) = delete;
  ~ThreadDeflater() {
    if (ready_) deflateEnd(&stream_);
  }

  // The state, reset for a new stream; nullptr when zlib fails. Throws
  // std::bad_alloc when zlib cannot get its memory.
  z_stream* start() {
    if (ready_ && deflateReset(&stream_) == Z_OK) return &stream_;
    if (ready_) deflateEnd(&stream_);
    ready_ = false;
    stream_ = z_stream{};
    const int init = deflateInit(&stream_, Z_DEFAULT_COMPRESSION);
    if (init == Z_MEM_ERROR) throw std::bad_alloc();
    if (init != Z_OK) return nullptr;
    ready_ = true;
    return &stream_;
  }

  // Room for at least `size` bytes of output, not filled first.
  unsigned char* piece(std::size_t size) {
    piece_.reserve(size);
    return reinterpret_cast<unsigned char*>(piece_.room());
  }

 private:
  z_stream stream_{};
  bool ready_ = false;
  ByteBuffer piece_;
};

thread_local ThreadDeflater threadDeflater;

// Marks the thread's deflater as in use for one stream, so that a sink that
// compresses too (none does) would get a state of its own, not this one.
thread_local bool deflaterBusy = false;

struct BusyMark {
  BusyMark() { deflaterBusy = true; }
  BusyMark(const BusyMark&) = delete;
  BusyMark& operator=(const BusyMark&) = delete;
  ~BusyMark() { deflaterBusy = false; }
};

// Deflates `input` with `deflater` into `sink`, as compressInPieces says.
bool deflateInto(ThreadDeflater& deflater, std::string_view input, ContentSink& sink) {
  z_stream* stream = deflater.start();
  if (stream == nullptr) return false;
  // Input goes in as compress() feeds it: all at once, in slices of what a
  // uInt counts, the last with Z_FINISH. How the output is taken out does not
  // change the bytes deflate makes, so a small stream takes a piece of its
  // own bound rather than the largest.
  constexpr std::size_t kMaxSlice = std::numeric_limits<uInt>::max();
  const std::size_t bound =
      input.size() < kMaxSlice ? deflateBound(stream, static_cast<uLong>(input.size())) : kMaxSlice;
  const std::size_t pieceSize = std::min(bound, kCompressedPieceSize);
  unsigned char* piece = deflater.piece(pieceSize);
  std::size_t inputLeft = input.size();
  stream->next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data()));
  stream->avail_in = 0;
  for (;;) {
    if (stream->avail_in == 0) {
      stream->avail_in = static_cast<uInt>(std::min(kMaxSlice, inputLeft));
      inputLeft -= stream->avail_in;
    }
    stream->next_out = piece;
    stream->avail_out = static_cast<uInt>(pieceSize);
    const int result = deflate(stream, inputLeft > 0 ? Z_NO_FLUSH : Z_FINISH);
    if (result != Z_OK && result != Z_STREAM_END) return false;
    const std::size_t made = pieceSize - stream->avail_out;
    if (made > 0 && !sink.write(std::string_view(reinterpret_cast<const char*>(piece), made))) return false;
    if (result == Z_STREAM_END) return true;
  }
}

}  // namespace

bool decompressString(std::string_view input, std::string& output, std::uint32_t initialCapacity) {
  StreamDecoder decoder(initialCapacity);
  if (!decoder.decode(input)) return false;
  output.assign(decoder.output().view());
  return true;
}

bool compressInPieces(std::string_view input, ContentSink& sink) {
  if (deflaterBusy) {
    ThreadDeflater own;
    return deflateInto(own, input, sink);
  }
  const BusyMark busy;
  return deflateInto(threadDeflater, input, sink);
}

bool compressString(std::string_view input, std::string& output) {
  std::string stream;
  StringSink sink(stream);
  if (!compressInPieces(input, sink)) return false;
  output = std::move(stream);
  return true;
}

}  // namespace quorlc
