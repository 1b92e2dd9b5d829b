/*
 * Feeds hand-written bytes through a ByteReader into readByteKeyedTable and compares the table
 * that comes out with the expected keys and texts. An entry is a key byte, a little-endian 32-bit
 * length and that many text bytes; the byte FF in place of a key ends the table. The texts are
 * held in the process-wide StringPool, so the tests also watch its counts and size for references
 * left behind. Each table lives for one loop pass, which the size comparison after a loop relies
 * on.
 */
#include "format/byte_keyed_table.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace quorlc {
namespace {

using namespace std::string_literals;
using Entries = std::vector<std::pair<std::uint8_t, std::string>>;

// The texts are copied into plain strings, so the result compares by value and adds no references
// to the pool counts under test.
Entries entriesOf(const ByteKeyedTable& table) {
  Entries entries;
  for (const auto& [key, text] : table) entries.emplace_back(key, text.str());
  return entries;
}

TEST(ByteKeyedTableTest, ReadsEntriesUpToTheEndMarker) {
  struct Case {
    const char* name;
    std::string bytes;
    Entries entries;
    std::size_t advance;
  };
  // The advance of "one entry" is 1 key byte + 4 length bytes + 2 text bytes + 1 end marker = 8.
  const Case cases[] = {
      {"end marker alone", "\xFF"s, {}, 1},
      {"one entry", "\x01\x02\x00\x00\x00" "AB\xFF"s, {{1, "AB"}}, 8},
      {"FE is a key", "\xFE\x01\x00\x00\x00" "z\xFF"s, {{0xFE, "z"}}, 7},
      {"zero key and empty text", "\x00\x00\x00\x00\x00\xFF"s, {{0, ""}}, 6},
      {"keys come out ascending", "\x05\x01\x00\x00\x00" "e\x03\x01\x00\x00\x00" "c\xFF"s, {{3, "c"}, {5, "e"}}, 13},
      {"text may hold zero bytes and FF", "\x07\x03\x00\x00\x00" "\x00\xFF\x00\xFF"s, {{7, "\x00\xFF\x00"s}}, 9},
      {"bytes after the end marker stay unread", "\xFF\x01\x02"s, {}, 1},
  };
  const std::size_t poolSize = StringPool::instance().size();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ByteReader reader(c.bytes);
    const ByteKeyedTable table = readByteKeyedTable(reader);
    EXPECT_TRUE(reader.ok());
    EXPECT_EQ(entriesOf(table), c.entries);
    EXPECT_EQ(reader.position(), c.advance);
  }
  // The last table is gone by now, so a size above the one taken before the loop would mean an
  // entry outlived its table.
  EXPECT_EQ(StringPool::instance().size(), poolSize);
}

TEST(ByteKeyedTableTest, LaterEntryOfAKeyWinsAndHoldsTheOnlyReference) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string text;
    std::string dropped;
  };
  const Case cases[] = {
      {"different texts", "\x04\x03\x00\x00\x00" "old\x04\x03\x00\x00\x00" "new\xFF"s, "new", "old"},
      {"equal texts", "\x04\x04\x00\x00\x00" "same\x04\x04\x00\x00\x00" "same\xFF"s, "same", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ByteReader reader(c.bytes);
    const ByteKeyedTable table = readByteKeyedTable(reader);
    EXPECT_EQ(entriesOf(table), (Entries{{4, c.text}}));
    // With equal texts a count of 2 would show that the replaced entry still holds its reference.
    EXPECT_EQ(StringPool::instance().count(c.text), 1);
    if (!c.dropped.empty()) {
      EXPECT_EQ(StringPool::instance().count(c.dropped), 0);
    }
  }
}

TEST(ByteKeyedTableTest, DataEndingBeforeTheEndMarkerFailsWithoutLeavingReferences) {
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"nothing", ""},
      {"entries without end marker", "\x01\x01\x00\x00\x00" "a\x02\x01\x00\x00\x00" "b"s},
      {"ends after a key", "\x01\x01\x00\x00\x00" "a\x02"s},
      {"ends inside a length", "\x01\x01\x00\x00\x00" "a\x02\x05\x00"s},
      {"ends inside a text", "\x01\x01\x00\x00\x00" "a\x02\x05\x00\x00\x00" "bc"s},
      {"length of 4 GiB - 1", "\x01\xFF\xFF\xFF\xFF" "abc\xFF"s},
  };
  const std::size_t poolSize = StringPool::instance().size();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ByteReader reader(c.bytes);
    const ByteKeyedTable table = readByteKeyedTable(reader);
    EXPECT_FALSE(reader.ok());
    // Most of these inputs hold a complete entry "a" before the data runs out; it is dropped too,
    // so a failed read yields no partial table.
    EXPECT_TRUE(table.empty());
    EXPECT_LE(reader.position(), c.bytes.size());
    EXPECT_EQ(StringPool::instance().count("a"), 0);
    // Checked while the table is still alive, so the references are given back by the failed read
    // itself and not by the table's destructor.
    EXPECT_EQ(StringPool::instance().size(), poolSize);
  }
}

}  // namespace
}  // namespace quorlc
