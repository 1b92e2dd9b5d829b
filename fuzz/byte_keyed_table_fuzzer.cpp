// Reads byte-keyed tables one after another from arbitrary bytes and compares
// each with a plain reading of the format written here. The pool must then
// count one reference per table entry holding a text, and none once the
// tables are gone.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "format/byte_reader.h"
#include "format/string_pool.h"
#include "format/byte_keyed_table.h"

namespace {

constexpr std::size_t kMaxTables = 8;
constexpr std::uint8_t kEndOfTable = 0xFF;

using PlainTable = std::map<std::uint8_t, std::string>;

// One table from `position`, advancing it past the end byte; false when the
// data ends first.
bool readPlainTable(std::string_view data, std::size_t& position, PlainTable& table) {
  for (;;) {
    if (position >= data.size()) return false;
    const auto key = static_cast<std::uint8_t>(data[position++]);
    if (key == kEndOfTable) return true;
    if (data.size() - position < 4) return false;
    std::uint32_t length = 0;
    for (int i = 3; i >= 0; --i) length = length << 8 | static_cast<std::uint8_t>(data[position + i]);
    position += 4;
    if (length > data.size() - position) return false;
    table[key] = std::string(data.substr(position, length));
    position += length;
  }
}

bool sameTable(const quorlc::ByteKeyedTable& table, const PlainTable& plain) {
  if (table.size() != plain.size()) return false;
  for (const auto& [key, text] : plain) {
    const auto it = table.find(key);
    if (it == table.end() || it->second.str() != text) return false;
  }
  return true;
}

void checkPoolCounts(const std::vector<quorlc::ByteKeyedTable>& tables) {
  std::map<std::string, std::int32_t> references;
  for (const auto& table : tables) {
    for (const auto& [key, text] : table) ++references[text.str()];
  }
  const quorlc::StringPool& pool = quorlc::StringPool::instance();
  if (pool.size() != references.size()) std::abort();
  for (const auto& [text, count] : references) {
    if (pool.count(text) != count) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  {
    quorlc::ByteReader reader{std::string(bytes)};
    std::vector<quorlc::ByteKeyedTable> tables;
    std::size_t plainPosition = 0;
    while (tables.size() < kMaxTables && reader.ok() && reader.remaining() > 0) {
      tables.push_back(quorlc::readByteKeyedTable(reader));
      PlainTable plain;
      const bool complete = readPlainTable(bytes, plainPosition, plain);
      if (complete != reader.ok()) std::abort();
      if (!sameTable(tables.back(), complete ? plain : PlainTable{})) std::abort();
      if (complete && reader.position() != plainPosition) std::abort();
    }
    checkPoolCounts(tables);
  }
  if (quorlc::StringPool::instance().size() != 0) std::abort();
  return 0;
}
