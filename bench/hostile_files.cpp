/*
 * Builds input that is costly for a loader to handle: junk in which many offsets look like the
 * start of a zlib stream, and a small compressed body that inflates to a huge run of zeros. The
 * body is a short prefix of fixed fields followed by the code, both fed through one deflater. Only
 * the compressed output accumulates in memory.
 */
#include "hostile_files.h"

#include <zlib.h>

#include <algorithm>
#include <memory>

#include "format/byte_writer.h"
#include <quorlc/compiled_script.h>

namespace quorlc::bench {
namespace {

// The explicit length is needed because the unit contains zero bytes; without it the view would
// end after two bytes.
constexpr std::string_view kStoredJunkUnit("\x78\x01\x00\xFF\xFF\x00\x00\x00\x00\x00", 10);
constexpr std::size_t kZeroPiece = 1 << 20;

// The body's fields before the code's bytes: magic, version, no memory, empty
// read-only memory, number set, function refs and tables, then the code's length.
std::string bodyPrefix(std::uint32_t codeSize) {
  ByteWriter writer;
  writer.writeU32(CompiledScript::kBodyMagic);
  writer.writeU32(CompiledScript::kBodyVersion);
  writer.writeU32(0);  // global memory size
  writer.writeU32(0);  // read-only memory length
  for (int table = 0; table < 5; ++table) writer.writeU32(0);  // numbers, refs, states, commands, events
  writer.writeU32(codeSize);
  return std::move(writer).data();
}

// Deflates its input piece by piece into one stream.
class StreamDeflater {
 public:
  // The stream's address must stay fixed, since zlib's state points back to it; hence no copying.
  StreamDeflater() { ok_ = deflateInit(&stream_, Z_DEFAULT_COMPRESSION) == Z_OK; }
  StreamDeflater(const StreamDeflater&) = delete;
  StreamDeflater& operator=(const StreamDeflater&) = delete;
  ~StreamDeflater() { deflateEnd(&stream_); }

  // Exactly one call, the final one, must pass last as true. Other calls return once their input
  // is consumed, though zlib may still hold output that a later call delivers. The last call
  // repeats until Z_STREAM_END, even with no input left, because the ending may need several
  // output buffers.
  bool add(std::string_view bytes, bool last) {
    stream_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream_.avail_in = static_cast<uInt>(bytes.size());
    const int flush = last ? Z_FINISH : Z_NO_FLUSH;
    int result = Z_OK;
    do {
      unsigned char out[1 << 16];
      stream_.next_out = out;
      stream_.avail_out = sizeof out;
      result = deflate(&stream_, flush);
      if (result == Z_STREAM_ERROR) ok_ = false;
      output_.append(reinterpret_cast<const char*>(out), sizeof out - stream_.avail_out);
    } while (ok_ && (stream_.avail_in > 0 || (last && result != Z_STREAM_END)));
    return ok_;
  }
  std::string& output() { return output_; }

 private:
  z_stream stream_{};
  bool ok_ = false;
  std::string output_;
};

}  // namespace

std::string storedBlockJunk(std::size_t size) {
  std::string junk;
  // The loop can overshoot by up to nine bytes: size 25 grows to 30 and is then cut back.
  junk.reserve(size + kStoredJunkUnit.size());
  while (junk.size() < size) junk += kStoredJunkUnit;
  junk.resize(size);
  return junk;
}

bool zeroCodeBodyStream(std::uint64_t codeSize, std::string& stream, std::uint64_t& bodySize) {
  if (codeSize > 0xFFFFFFFFu) return false;  // the code's length is a u32
  const std::string prefix = bodyPrefix(static_cast<std::uint32_t>(codeSize));
  StreamDeflater deflater;
  // With no code, the prefix is itself the last piece and the loop below never runs.
  if (!deflater.add(prefix, codeSize == 0)) return false;
  const std::string zeros(kZeroPiece, '\0');
  for (std::uint64_t left = codeSize; left > 0;) {
    // A code size of 2.5 MiB goes in as pieces of 1, 1 and 0.5 MiB.
    const std::size_t piece = static_cast<std::size_t>(std::min<std::uint64_t>(left, zeros.size()));
    left -= piece;
    if (!deflater.add(std::string_view(zeros).substr(0, piece), left == 0)) return false;
  }
  // Both outputs are assigned only here, so a failure leaves them untouched.
  stream = std::move(deflater.output());
  bodySize = prefix.size() + codeSize;
  return true;
}

}  // namespace quorlc::bench
