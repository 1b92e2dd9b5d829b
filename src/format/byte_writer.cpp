/*
 * Builds a byte string in memory, then hands it out or writes it to a stream or file. Integers and
 * length prefixes both go through append(), and a text follows its length unchanged. The length is
 * checked before anything is appended, so a refused text leaves the data as it was.
 */
#include "format/byte_writer.h"

#include <fstream>
#include <limits>
#include <stdexcept>

namespace quorlc {

void ByteWriter::append(std::uint32_t value, int byteCount) {
  // The lowest byte goes first and bits past byteCount are dropped: 0x12345 in two bytes gives 45
  // 23.
  for (int i = 0; i < byteCount; ++i) data_.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

void ByteWriter::writeU8(std::uint32_t value) { append(value, 1); }
void ByteWriter::writeU16(std::uint32_t value) { append(value, 2); }
void ByteWriter::writeU32(std::uint32_t value) { append(value, 4); }

void ByteWriter::writeString8(std::string_view text) {
  if (text.size() > 0xFF) throw std::length_error("string of more than 255 bytes has no one-byte length");
  append(static_cast<std::uint32_t>(text.size()), 1);
  data_.append(text);
}

void ByteWriter::writeString32(std::string_view text) {
  if (text.size() > std::numeric_limits<std::uint32_t>::max())
    throw std::length_error("string of 4 GiB or more has no four-byte length");
  append(static_cast<std::uint32_t>(text.size()), 4);
  data_.append(text);
}

void ByteWriter::writeRaw(std::string_view bytes) { data_.append(bytes); }

void ByteWriter::writeTo(std::ostream& out) const {
  out.write(data_.data(), static_cast<std::streamsize>(data_.size()));
}

void ByteWriter::saveToFile(const std::string& path) const {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return;
  writeTo(out);
}

}  // namespace quorlc
