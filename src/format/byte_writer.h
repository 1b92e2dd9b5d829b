#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

namespace quorlc {

// An appending builder of a byte string in the file format's little-endian
// encodings; the mirror of ByteReader.
class ByteWriter {
 public:
  void writeU8(std::uint32_t value);   // the low 8 bits
  void writeU16(std::uint32_t value);  // the low 16 bits
  void writeU32(std::uint32_t value);
  // A text behind a one-byte length; throws std::length_error for more than
  // 255 bytes rather than write a length that reads back as another text.
  void writeString8(std::string_view text);
  // A text behind a four-byte length; throws std::length_error past 4 GiB - 1.
  void writeString32(std::string_view text);
  void writeRaw(std::string_view bytes);

  std::string data() const& { return data_; }
  std::string data() && { return std::move(data_); }
  // Writes everything in one write; the stream's state tells of a failure.
  void writeTo(std::ostream& out) const;
  // Creates or truncates the file and writes everything; a file that cannot be
  // opened gets nothing, and no failure is reported.
  void saveToFile(const std::string& path) const;

 private:
  void append(std::uint32_t value, int byteCount);

  std::string data_;
};

}  // namespace quorlc
