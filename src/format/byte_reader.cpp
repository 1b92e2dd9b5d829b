/*
 * Decodes little-endian values from a byte string by moving one cursor forward. The reads all draw
 * their bytes from take(), which either advances the cursor or fails the reader, and they turn its
 * null result into zero or an empty value. Texts and tables are built from the integer reads, and
 * a table's count is checked against the bytes left before its loop starts.
 */
#include "format/byte_reader.h"

#include <string_view>
#include <utility>

#include "platform/whole_file.h"

namespace quorlc {

// owned_ is declared before data_, so the view is made from the string already moved into place.
ByteReader::ByteReader(std::string data) : owned_(std::move(data)), data_(owned_) {}

ByteReader ByteReader::borrowing(std::string_view bytes) { return ByteReader(Borrowed{}, bytes); }

ByteReader::ByteReader(std::ifstream& file) {
  // A stream that cannot be read leaves a failed reader, not an empty one
  // that would read as a short file.
  ok_ = readWholeStream(file, owned_);
  // The view is set after the read, because filling owned_ can move its bytes.
  data_ = owned_;
  file.close();
}

const unsigned char* ByteReader::take(std::size_t n) {
  // Written as a comparison with what is left so that it cannot wrap.
  if (!ok_ || n > data_.size() - position_) {
    ok_ = false;
    return nullptr;
  }
  const auto* bytes = reinterpret_cast<const unsigned char*>(data_.data()) + position_;
  // Only an n that passed the check is added, so position_ never exceeds the size and the
  // subtraction above cannot wrap.
  position_ += n;
  return bytes;
}

std::uint8_t ByteReader::readU8() {
  const unsigned char* b = take(1);
  return b ? b[0] : 0;
}

std::uint16_t ByteReader::readU16() {
  const unsigned char* b = take(2);
  if (!b) return 0;
  return static_cast<std::uint16_t>(b[0] | (b[1] << 8));
}

std::uint32_t ByteReader::readU32() {
  const unsigned char* b = take(4);
  if (!b) return 0;
  // Each byte is widened before its shift, since a top byte of 0x80 or more would otherwise be
  // shifted into an int's sign bit.
  return static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
         (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
}

PooledString ByteReader::readFixed(std::uint32_t n) {
  const unsigned char* b = take(n);
  if (!b) return PooledString();
  return PooledString(std::string_view(reinterpret_cast<const char*>(b), n));
}

PooledString ByteReader::readString8() {
  const std::uint8_t n = readU8();
  return ok_ ? readFixed(n) : PooledString();
}

PooledString ByteReader::readString32() {
  const std::uint32_t n = readU32();
  return ok_ ? readFixed(n) : PooledString();
}

std::string_view ByteReader::readString32Bytes() {
  const std::uint32_t n = readU32();
  // If the length could not be read, n is 0, but take still gives null because the reader has
  // already failed.
  const unsigned char* b = take(n);
  return b ? std::string_view(reinterpret_cast<const char*>(b), n) : std::string_view();
}

std::uint32_t ByteReader::readCount(std::uint32_t recordWidth) {
  const std::uint32_t count = readU32();
  // Dividing avoids a product that could overflow: with 20 bytes left and records of 8, a count of
  // 2 passes and 3 fails.
  if (recordWidth != 0 && count > remaining() / recordWidth) {
    ok_ = false;
    return 0;
  }
  return ok_ ? count : 0;
}

std::set<std::uint32_t> ByteReader::readU32Set() {
  std::set<std::uint32_t> values;
  const std::uint32_t count = readCount(4);
  // Tables are mostly written in ascending order, which the end hint makes cheap.
  for (std::uint32_t i = 0; i < count; ++i) values.insert(values.end(), readU32());
  return values;
}

std::map<std::uint32_t, std::uint32_t> ByteReader::readU32Map() {
  std::map<std::uint32_t, std::uint32_t> values;
  const std::uint32_t count = readCount(8);
  for (std::uint32_t i = 0; i < count; ++i) {
    // The key is read in a statement of its own, because the order in which a call's arguments are
    // evaluated is not fixed.
    const std::uint32_t key = readU32();
    values.insert_or_assign(values.end(), key, readU32());  // the last pair for a key wins
  }
  return values;
}

std::vector<std::uint32_t> ByteReader::readU32Vector() {
  std::vector<std::uint32_t> values;
  const std::uint32_t count = readCount(4);
  // The count has passed readCount, so a damaged one cannot reserve more values than the data
  // could hold.
  values.reserve(count);
  for (std::uint32_t i = 0; i < count; ++i) values.push_back(readU32());
  return values;
}

std::vector<std::pair<std::uint32_t, std::uint32_t>> ByteReader::readU32Pairs() {
  std::vector<std::pair<std::uint32_t, std::uint32_t>> pairs;
  const std::uint32_t count = readCount(8);
  pairs.reserve(count);
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint32_t key = readU32();
    pairs.emplace_back(key, readU32());
  }
  return pairs;
}

}  // namespace quorlc
