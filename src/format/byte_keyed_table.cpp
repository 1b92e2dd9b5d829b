#include "format/byte_keyed_table.h"

namespace quorlc {
namespace {

constexpr std::uint8_t kEndOfTable = 0xFF;

}  // namespace

ByteKeyedTable readByteKeyedTable(ByteReader& reader) {
  ByteKeyedTable table;
  // A key read past the end gives 0, so the text read after it fails as well.
  for (std::uint8_t key = reader.readU8(); key != kEndOfTable; key = reader.readU8()) {
    const PooledString text = reader.readString32();
    // Dropping the partial table gives its pool references back.
    if (!reader.ok()) return {};
    table.insert_or_assign(key, text);
  }
  return table;
}

}  // namespace quorlc
