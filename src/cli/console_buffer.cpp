/*
 * Collects bytes in a fixed buffer and decodes them to UTF-16 for show_ when it fills, is flushed
 * or is destroyed. All bytes go through pass in the order written, which lets decoder_ join a
 * character split between calls. converted_ is scratch space, cleared before each use.
 */
#include "cli/console_buffer.h"

#include <utility>

namespace quorlc {

ConsoleBuffer::ConsoleBuffer(Show show) : show_(std::move(show)) { setp(buffer_.data(), buffer_.data() + buffer_.size()); }

ConsoleBuffer::~ConsoleBuffer() {
  drain();
  converted_.clear();
  decoder_.finish(converted_);
  if (!converted_.empty()) show_(converted_);
}

bool ConsoleBuffer::pass(std::string_view bytes) {
  converted_.clear();
  decoder_.decode(bytes, converted_);
  // A piece that decodes to nothing yet, such as half a character, counts as shown.
  return converted_.empty() || show_(converted_);
}

bool ConsoleBuffer::drain() {
  const bool shown = pass(std::string_view(pbase(), static_cast<std::size_t>(pptr() - pbase())));
  // Empties the buffer even after a failure, so refused text is dropped, not retried.
  setp(buffer_.data(), buffer_.data() + buffer_.size());
  return shown;
}

ConsoleBuffer::int_type ConsoleBuffer::overflow(int_type c) {
  if (!drain()) return traits_type::eof();
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  *pptr() = traits_type::to_char_type(c);
  pbump(1);
  return c;
}

std::streamsize ConsoleBuffer::xsputn(const char* bytes, std::streamsize count) {
  // What does not fit the buffer goes out at once, without being copied twice.
  if (count <= epptr() - pptr()) {
    traits_type::copy(pptr(), bytes, static_cast<std::size_t>(count));
    pbump(static_cast<int>(count));
    return count;
  }
  if (!drain() || !pass(std::string_view(bytes, static_cast<std::size_t>(count)))) return 0;
  return count;
}

int ConsoleBuffer::sync() { return drain() ? 0 : -1; }

}  // namespace quorlc
