#pragma once

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <string_view>

#include <quorlc/config.h>

namespace quorlc {

// A growable array of bytes for large decoded content. Room that is added is
// not filled first, and growth goes through realloc, which for large blocks
// can move the memory's pages instead of copying its bytes, so decoding into
// it touches each byte once. Copies are deep; a moved-from buffer is empty.
class ByteBuffer {
 public:
  ByteBuffer() = default;
  explicit ByteBuffer(std::string_view bytes);
  ByteBuffer(const ByteBuffer& other);
  ByteBuffer& operator=(const ByteBuffer& other);
  ByteBuffer(ByteBuffer&& other) noexcept;
  ByteBuffer& operator=(ByteBuffer&& other) noexcept;
  ~ByteBuffer() = default;

  // The content; the view ends when the buffer is destroyed, assigned to or
  // changed (reserve, grow, clear, shrinkToFit). A move hands the bytes, and
  // views of them, to the buffer moved to.
  std::string_view view() const QUORLC_LIFETIMEBOUND { return {bytes_.get(), size_}; }
  std::size_t size() const { return size_; }
  std::size_t capacity() const { return capacity_; }
  // The room after the content, capacity() - size() bytes, not yet filled;
  // the pointer ends as a view does.
  char* room() QUORLC_LIFETIMEBOUND { return bytes_.get() + size_; }

  // Makes the capacity at least `capacity`, keeping the content. Throws
  // std::bad_alloc when the memory cannot be had.
  void reserve(std::size_t capacity);
  // Counts `count` bytes of the room, which the caller has filled, as content.
  void grow(std::size_t count) { size_ += count; }
  // Empties the buffer but keeps its memory for the next content.
  void clear() { size_ = 0; }
  // Gives back the memory beyond the content.
  void shrinkToFit();

 private:
  struct Free {
    void operator()(char* bytes) const { std::free(bytes); }
  };

  std::unique_ptr<char, Free> bytes_;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

}  // namespace quorlc
