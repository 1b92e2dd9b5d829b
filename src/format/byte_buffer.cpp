/*
 * Manages a growable block of bytes through realloc, so that growing keeps the content and new
 * room is not filled first. Bytes are added in three steps: reserve, write into the room, then
 * grow the size.
 */
#include <quorlc/byte_buffer.h>

#include <cstring>
#include <new>
#include <utility>

namespace quorlc {

ByteBuffer::ByteBuffer(std::string_view bytes) {
  reserve(bytes.size());
  // An empty view may hold a null pointer, which memcpy must not get even for zero bytes.
  if (!bytes.empty()) std::memcpy(room(), bytes.data(), bytes.size());
  grow(bytes.size());
}

ByteBuffer::ByteBuffer(const ByteBuffer& other) : ByteBuffer(other.view()) {}

ByteBuffer& ByteBuffer::operator=(const ByteBuffer& other) {
  // The copy is complete before it is moved in, so running out of memory leaves this buffer
  // unchanged.
  if (this != &other) *this = ByteBuffer(other);
  return *this;
}

ByteBuffer::ByteBuffer(ByteBuffer&& other) noexcept
    : bytes_(std::move(other.bytes_)),
      size_(std::exchange(other.size_, 0)),
      capacity_(std::exchange(other.capacity_, 0)) {}

ByteBuffer& ByteBuffer::operator=(ByteBuffer&& other) noexcept {
  bytes_ = std::move(other.bytes_);
  size_ = std::exchange(other.size_, 0);
  capacity_ = std::exchange(other.capacity_, 0);
  return *this;
}

void ByteBuffer::reserve(std::size_t capacity) {
  if (capacity <= capacity_) return;
  char* moved = static_cast<char*>(std::realloc(bytes_.get(), capacity));
  // After a failure the old block is still valid and still owned by bytes_.
  if (moved == nullptr) throw std::bad_alloc();
  (void)bytes_.release();  // realloc has taken over the old block
  bytes_.reset(moved);
  capacity_ = capacity;
}

void ByteBuffer::shrinkToFit() {
  if (size_ == capacity_) return;
  if (size_ == 0) {
    bytes_.reset();
    capacity_ = 0;
    return;
  }
  // A failed shrink leaves the block as it was, which is still correct.
  if (char* moved = static_cast<char*>(std::realloc(bytes_.get(), size_))) {
    (void)bytes_.release();
    bytes_.reset(moved);
    capacity_ = size_;
  }
}

}  // namespace quorlc
