/*
 * Grows one realloc-backed buffer for both raw file bytes and inflated output. The load reads the
 * whole file first, then inflates two zlib streams out of that one buffer, the header from offset
 * 0 and the body from the given offset. Each inflate stops at its own stream's end, so bytes after
 * it don't matter. Sizes are set once the bytes are in place, and each failure comes back as
 * false.
 */
#include "baseline_load.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <limits>

namespace quorlc::bench {

namespace {

constexpr std::size_t kInitialCapacity = 1024;

// Closes the descriptor on every path out.
struct Descriptor {
  int fd;
  ~Descriptor() {
    if (fd >= 0) close(fd);
  }
};

}  // namespace

// When realloc fails, the old block is still valid and still owned by bytes_. A capacity of 0 asks
// for one byte, because realloc to size 0 may free the block and return null.
bool RawBytes::reserve(std::size_t capacity) {
  void* grown = std::realloc(bytes_.get(), capacity == 0 ? 1 : capacity);
  if (!grown) return false;
  static_cast<void>(bytes_.release());  // realloc took it over
  bytes_.reset(static_cast<unsigned char*>(grown));
  capacity_ = capacity;
  return true;
}

bool inflateStream(std::string_view input, RawBytes& output) {
  z_stream stream{};
  if (inflateInit(&stream) != Z_OK) return false;
  const std::unique_ptr<z_stream, int (*)(z_streamp)> end(&stream, inflateEnd);  // on every path out
  if (!output.reserve(kInitialCapacity)) return false;
  std::size_t inputUsed = 0;
  std::size_t produced = 0;
  for (;;) {
    if (stream.avail_in == 0) {
      // zlib counts in uInt, so input beyond its maximum is handed over in slices.
      const std::size_t slice = std::min<std::size_t>(input.size() - inputUsed, std::numeric_limits<uInt>::max());
      stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data() + inputUsed));
      stream.avail_in = static_cast<uInt>(slice);
      inputUsed += slice;
    }
    // Capacity goes 1024, 2048, 4096, so a 3000-byte stream ends in a 4096-byte buffer.
    if (produced == output.capacity() && !output.reserve(output.capacity() * 2)) return false;
    const std::size_t room = std::min<std::size_t>(output.capacity() - produced, std::numeric_limits<uInt>::max());
    stream.next_out = output.data() + produced;
    stream.avail_out = static_cast<uInt>(room);
    const int result = inflate(&stream, Z_NO_FLUSH);
    produced += room - stream.avail_out;
    if (result == Z_STREAM_END) break;
    // Z_BUF_ERROR only means no progress was possible; the next round supplies input or room.
    if (result != Z_OK && result != Z_BUF_ERROR) return false;
    // Without this check a truncated stream would loop forever, with room left but no input to
    // come.
    if (stream.avail_out != 0 && stream.avail_in == 0 && inputUsed == input.size()) return false;  // cut short
  }
  output.setSize(produced);
  return true;
}

bool readFile(const std::string& path, RawBytes& file) {
  const Descriptor descriptor{open(path.c_str(), O_RDONLY | O_CLOEXEC)};
  const int fd = descriptor.fd;
  if (fd < 0) return false;
  struct stat info {};
  if (fstat(fd, &info) != 0 || !file.reserve(static_cast<std::size_t>(info.st_size))) return false;
  std::size_t got = 0;
  while (got < file.capacity()) {
    const ssize_t n = read(fd, file.data() + got, file.capacity() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  file.setSize(got);
  // Fails if the file shrank after fstat; an empty file succeeds with size 0.
  return got == file.capacity();
}

bool baselineLoad(const std::string& path, std::uint64_t bodyOffset, BaselineResult& result) {
  RawBytes file;
  // An empty file fails here too, since every offset is at or past its end.
  if (!readFile(path, file) || bodyOffset >= file.size()) return false;
  const std::string_view bytes = file.view();
  return inflateStream(bytes, result.header) && inflateStream(bytes.substr(bodyOffset), result.body);
}

}  // namespace quorlc::bench
