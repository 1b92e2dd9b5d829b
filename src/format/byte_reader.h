#pragma once

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "format/string_pool.h"

namespace quorlc {

// A read cursor over its own copy of a byte string (or borrowed bytes), decoding the file format's
// little-endian encodings. Failure is sticky: a read that would pass the end of
// the data reads nothing, marks the reader failed and returns 0 or an empty
// value, and so does every later read. Callers check ok() once after a run of
// reads.
class ByteReader {
 public:
  explicit ByteReader(std::string data);
  // Takes the whole content of `file` from its beginning, then closes it; a
  // stream that cannot be read gives a failed reader.
  explicit ByteReader(std::ifstream& file);
  // A reader over bytes it does not copy, for large content that must not be
  // held twice; the bytes must outlive the reader.
  static ByteReader borrowing(std::string_view bytes);
  // A reader may refer to its own bytes, so it is never copied or moved.
  ByteReader(const ByteReader&) = delete;
  ByteReader& operator=(const ByteReader&) = delete;

  std::uint8_t readU8();
  std::uint16_t readU16();
  std::uint32_t readU32();
  // The next n bytes as an interned text.
  PooledString readFixed(std::uint32_t n);
  // A text behind a one-byte or a four-byte length.
  PooledString readString8();
  PooledString readString32();
  // A text behind a four-byte length, as a view of the reader's bytes that
  // passes through no pool; valid as long as those bytes are.
  std::string_view readString32Bytes();
  // A u32 count followed by that many u32 values (or key/value pairs).
  std::set<std::uint32_t> readU32Set();
  std::map<std::uint32_t, std::uint32_t> readU32Map();
  std::vector<std::uint32_t> readU32Vector();
  // The pairs of a u32 map in file order, repeated keys included.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> readU32Pairs();
  // A u32 count of records of `recordWidth` bytes each; fails when the rest of
  // the data cannot hold that many records, so the count is safe to reserve.
  std::uint32_t readCount(std::uint32_t recordWidth);

  std::string data() const { return std::string(data_); }
  std::size_t position() const { return position_; }
  std::size_t remaining() const { return data_.size() - position_; }
  bool ok() const { return ok_; }

 private:
  struct Borrowed {};
  ByteReader(Borrowed, std::string_view bytes) : data_(bytes) {}

  // The next n bytes and advances past them, or nullptr after marking the
  // reader failed when fewer than n remain.
  const unsigned char* take(std::size_t n);

  std::string owned_;      // the reader's own copy, unless it borrows
  std::string_view data_;  // the bytes read: owned_ or borrowed ones
  std::size_t position_ = 0;
  bool ok_ = true;
};

}  // namespace quorlc
