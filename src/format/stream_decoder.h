#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include <zlib.h>

#include <quorlc/byte_buffer.h>

namespace quorlc {

// Decodes zlib streams one after another with one inflate state and one
// output buffer, so that trying many candidate streams allocates nothing per
// try once the buffer is large enough.
class StreamDecoder {
 public:
  // The output buffer of the first decode starts at `initialCapacity` bytes
  // (at least 1) and doubles as it fills. Throws std::bad_alloc when zlib
  // cannot get its memory.
  explicit StreamDecoder(std::uint32_t initialCapacity);
  StreamDecoder(const StreamDecoder&) = delete;
  StreamDecoder& operator=(const StreamDecoder&) = delete;
  ~StreamDecoder();

  // Decodes the zlib stream at the start of `input` into output(), replacing
  // what was there; bytes after the stream are not examined. Only the first
  // `keep` bytes of the content are stored; the rest is decoded and checked
  // but not kept. True when the stream ends with a matching checksum and its
  // content fits a 32-bit length.
  // False for damaged, truncated or empty input, a stream that needs a preset
  // dictionary, or content that would pass 4 GiB - 1; output() then holds
  // what was decoded before the failure. Throws std::bad_alloc when the output
  // cannot grow or zlib cannot get its memory.
  bool decode(std::string_view input, std::size_t keep = kKeepAll);
  static constexpr std::size_t kKeepAll = static_cast<std::size_t>(-1);

  // The input taken and the output produced by the last decode, in bytes.
  std::uint64_t lastWork() const { return lastWork_; }

  const ByteBuffer& output() const { return output_; }
  // Hands over the output; the next decode starts a new buffer.
  ByteBuffer takeOutput() { return std::move(output_); }
  // The output in a buffer of its own size. Up to kCopiedOutputSize bytes it
  // is copied and the decoder keeps its buffer for the next decode; beyond,
  // the buffer is handed over (copying it would hold it twice) and trimmed.
  ByteBuffer handOutput();
  static constexpr std::size_t kCopiedOutputSize = 256 * 1024;

 private:
  z_stream stream_{};
  bool ready_ = false;
  std::size_t initialCapacity_;
  ByteBuffer output_;
  ByteBuffer discarded_;  // where content beyond `keep` goes to be checked
  std::uint64_t lastWork_ = 0;
};

// The calling thread's decoder (of kInitialDecompressCapacity), for one use
// at a time. A load decodes its header and searches for its body with it, so
// that once a thread has loaded a script as large, a load allocates no
// inflate state and no output buffer: made and freed for every load, they
// would have the allocator give memory back to the system and take it again
// each time, which costs most when threads load at once. While the thread's
// decoder is leased, another lease makes a decoder of its own.
class DecoderLease {
 public:
  // Throws std::bad_alloc when zlib cannot get its memory.
  DecoderLease();
  DecoderLease(const DecoderLease&) = delete;
  DecoderLease& operator=(const DecoderLease&) = delete;
  ~DecoderLease();

  StreamDecoder& operator*() const { return *decoder_; }
  StreamDecoder* operator->() const { return decoder_; }

 private:
  std::unique_ptr<StreamDecoder> own_;
  StreamDecoder* decoder_;
};

}  // namespace quorlc
