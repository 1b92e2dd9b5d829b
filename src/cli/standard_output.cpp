#include "cli/standard_output.h"

#include <cerrno>
#include <csignal>
#include <cstring>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace quorlc {
namespace {

// Writes what it can of `size` bytes (at most a buffer's) to standard output;
// the count written, or a negative number with errno set.
long long writeStandardOutput(const char* bytes, std::size_t size) {
#ifdef _WIN32
  return _write(1, bytes, static_cast<unsigned>(size));
#else
  return ::write(1, bytes, size);
#endif
}

}  // namespace

StandardOutput::Buffer::Buffer(std::ostream& stream) : stream_(stream) {
  setp(bytes_.data(), bytes_.data() + bytes_.size());
}

StandardOutput::Buffer::int_type StandardOutput::Buffer::overflow(int_type c) {
  writeOut();
  if (!traits_type::eq_int_type(c, traits_type::eof())) {
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
  }
  // Never a failure to the stream: a failed write is kept in failure_ and the
  // output after it dropped, so the stream goes bad only by an exception.
  return traits_type::not_eof(c);
}

int StandardOutput::Buffer::sync() {
  writeOut();
  return 0;
}

void StandardOutput::Buffer::writeOut() {
  const char* next = pbase();
  while (failure_ == 0 && next < pptr()) {
    const long long done = writeStandardOutput(next, static_cast<std::size_t>(pptr() - next));
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) {
      failure_ = done < 0 ? errno : EIO;
      stream_.setstate(std::ios::failbit);
      break;
    }
    next += done;
  }
  setp(bytes_.data(), bytes_.data() + bytes_.size());
}

StandardOutput::StandardOutput() : stream_(nullptr), buffer_(stream_) {
  stream_.rdbuf(&buffer_);
#ifdef SIGPIPE
  // A reader that stops early then shows as EPIPE from the write, which
  // finish() tells apart, instead of killing the process mid-run.
  std::signal(SIGPIPE, SIG_IGN);
#endif
  stream_.exceptions(std::ios::badbit);
}

int StandardOutput::finish(int status, std::ostream& err) {
  // Straight to the buffer: a stream left bad by an exception would throw again.
  buffer_.pubsync();
  const int failure = buffer_.failure();
  if (failure == 0) return status;
  if (failure != EPIPE) err << "error: cannot write standard output: " << std::strerror(failure) << "\n";
  return 1;
}

}  // namespace quorlc
