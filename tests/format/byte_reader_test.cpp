/*
 * Checks the binary encoding from both sides: ByteReader against literal bytes, ByteWriter against
 * literal bytes, and then the two against each other in a round trip. Integers are little-endian,
 * a string8 has a one-byte length and a string32 a four-byte one, while raw text is written
 * without a length and read back by a size the caller knows. A read past the end yields zero or an
 * empty value and puts the reader in a failed state that lasts, so callers can read on and ask
 * ok() once at the end.
 */
#include "format/byte_reader.h"

#include <gtest/gtest.h>

#include <fstream>

#include "format/byte_writer.h"
#include "format/string_pool.h"
#include "support/script_fixture.h"

namespace quorlc {
namespace {

using namespace std::string_literals;

TEST(ByteReaderTest, DecodesLittleEndianIntegers) {
  ByteReader reader("\x01\x02\x03\x04\x01\x02\xFF"s);
  EXPECT_EQ(reader.readU32(), 0x04030201u);
  EXPECT_EQ(reader.position(), 4u);
  EXPECT_EQ(reader.readU16(), 0x0201u);
  EXPECT_EQ(reader.readU8(), 0xFFu);
  EXPECT_TRUE(reader.ok());
  EXPECT_EQ(reader.remaining(), 0u);
}

TEST(ByteReaderTest, ReadsLengthPrefixedStrings) {
  struct Case {
    const char* name;
    std::string bytes;
    bool wide;
    std::string text;
    std::size_t advance;
  };
  // The advance is the length prefix plus the text: 1 + 3 = 4 for "abc" as string8, 4 + 3 = 7 for
  // the string32. Literals that contain zero bytes need the s suffix, since a plain literal would
  // end at the first of them.
  const Case cases[] = {
      {"string8", "\x03" "abc", false, "abc", 4},
      {"empty string8", "\x00"s, false, "", 1},
      {"empty string32", "\x00\x00\x00\x00"s, true, "", 4},
      {"string32 with zero bytes", "\x03\x00\x00\x00" "a\x00z"s, true, "a\x00z"s, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ByteReader reader(c.bytes);
    EXPECT_EQ((c.wide ? reader.readString32() : reader.readString8()).str(), c.text);
    EXPECT_EQ(reader.position(), c.advance);
    EXPECT_TRUE(reader.ok());
  }
}

TEST(ByteReaderTest, CountedListsKeepTheirRules) {
  // count 3: 5, 2, 5
  const std::string values = "\x03\x00\x00\x00\x05\x00\x00\x00\x02\x00\x00\x00\x05\x00\x00\x00"s;
  ByteReader setReader(values);
  EXPECT_EQ(setReader.readU32Set(), (std::set<std::uint32_t>{2, 5}));
  // The position counts the values read and not the ones kept: 4 bytes of count + 3 * 4 bytes =
  // 16, although the set holds two values.
  EXPECT_EQ(setReader.position(), 16u);

  ByteReader vectorReader(values);
  EXPECT_EQ(vectorReader.readU32Vector(), (std::vector<std::uint32_t>{5, 2, 5}));

  // count 2: (7, 1), (7, 9); the last pair for a key wins
  ByteReader mapReader("\x02\x00\x00\x00\x07\x00\x00\x00\x01\x00\x00\x00\x07\x00\x00\x00\x09\x00\x00\x00"s);
  EXPECT_EQ(mapReader.readU32Map(), (std::map<std::uint32_t, std::uint32_t>{{7, 9}}));
  // 4 bytes of count + 2 pairs of 8 bytes = 20; the pair that was replaced is consumed as well.
  EXPECT_EQ(mapReader.position(), 20u);

  // unsigned order: 0xFFFFFFFF sorts last
  ByteReader unsignedReader("\x02\x00\x00\x00\xFF\xFF\xFF\xFF\x01\x00\x00\x00"s);
  EXPECT_EQ(*unsignedReader.readU32Set().rbegin(), 0xFFFFFFFFu);
}

TEST(ByteReaderTest, OverrunFailsStickilyWithoutReading) {
  struct Case {
    const char* name;
    std::string bytes;
    // Each lambda captures nothing and so converts to a plain function pointer; it makes the one
    // read that must fail and checks the value handed back.
    void (*read)(ByteReader&);
  };
  const Case cases[] = {
      {"u32 of three bytes", "\x01\x02\x03", [](ByteReader& r) { EXPECT_EQ(r.readU32(), 0u); }},
      {"u16 of one byte", "\x01", [](ByteReader& r) { EXPECT_EQ(r.readU16(), 0u); }},
      {"u8 of nothing", "", [](ByteReader& r) { EXPECT_EQ(r.readU8(), 0u); }},
      {"fixed past the end", "abc", [](ByteReader& r) { EXPECT_EQ(r.readFixed(4).str(), ""); }},
      {"string8 longer than its data", "\x05" "ab", [](ByteReader& r) { EXPECT_EQ(r.readString8().str(), ""); }},
      {"string32 announcing 4 GiB", "\xFF\xFF\xFF\xFF" "ab",
       [](ByteReader& r) { EXPECT_EQ(r.readString32().str(), ""); }},
      {"set count larger than the data", "\xFF\xFF\xFF\x7F\x01\x00\x00\x00",
       [](ByteReader& r) { EXPECT_TRUE(r.readU32Set().empty()); }},
      {"map with half a pair", "\x01\x00\x00\x00\x01\x00\x00\x00",
       [](ByteReader& r) { EXPECT_TRUE(r.readU32Map().empty()); }},
      {"vector count of 2^32-1", "\xFF\xFF\xFF\xFF", [](ByteReader& r) { EXPECT_TRUE(r.readU32Vector().empty()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ByteReader reader(c.bytes);
    c.read(reader);
    EXPECT_FALSE(reader.ok());
    // Where the failing read leaves the position is not laid down here, only that later reads do
    // not move it. In "fixed past the end" bytes are still left, so a reader that forgot its
    // failure could return 'a' from the next readU8.
    const std::size_t position = reader.position();
    // Every later read fails too and the position stays put.
    EXPECT_EQ(reader.readU8(), 0u);
    EXPECT_EQ(reader.readString8().str(), "");
    EXPECT_EQ(reader.position(), position);
  }
}

TEST(ByteReaderTest, OwnsACopyAndReadsAStreamFromItsStart) {
  std::string source = "\x2A\x00\x00\x00"s;
  ByteReader reader(source);
  // A reader that only referred to the caller's string would now decode 0 instead of 42.
  source[0] = 0;
  EXPECT_EQ(reader.readU32(), 42u);
  EXPECT_EQ(reader.data(), "\x2A\x00\x00\x00"s);  // independent of the position

  testing::TempDir dir;
  testing::writeFile(dir.file("bytes"), "\x07\x08"s);
  std::ifstream file(dir.file("bytes"), std::ios::binary);
  file.get();  // the stream's own position does not matter
  ByteReader fromFile(file);
  // Building a reader from a file stream also closes the stream, so the caller cannot go on
  // reading from it.
  EXPECT_FALSE(file.is_open());
  EXPECT_EQ(fromFile.readU16(), 0x0807u);

  // A stream already read to its end is taken whole from its start as well.
  std::ifstream drained(dir.file("bytes"), std::ios::binary);
  // The file has two bytes, so asking to skip 16 runs into its end and sets the eof flag that this
  // case needs.
  drained.ignore(16);
  ASSERT_TRUE(drained.eof());
  ByteReader fromDrained(drained);
  EXPECT_EQ(fromDrained.readU16(), 0x0807u);
  EXPECT_TRUE(fromDrained.ok());
}

TEST(ByteWriterTest, EncodesLittleEndian) {
  ByteWriter writer;
  writer.writeU32(0x39D0A1FF);
  writer.writeU16(0x12345678);  // the low 16 bits
  writer.writeU8(0x1FF);        // the low 8 bits
  writer.writeString8("abc");
  writer.writeString8("");
  // Raw text has no length prefix, so an empty one adds no byte, whereas the empty string8 before
  // it adds a zero length byte.
  writer.writeRaw("");
  writer.writeString32("z");
  // The literal is split after \x03 because a, b and c are hex digits and would otherwise be taken
  // into the escape.
  EXPECT_EQ(writer.data(), "\xFF\xA1\xD0\x39\x78\x56\xFF\x03" "abc\x00\x01\x00\x00\x00z"s);
}

TEST(ByteWriterTest, RefusesAString8ThatItsLengthCannotHold) {
  ByteWriter writer;
  // 256 is the first length that does not fit in the single length byte; 255 is covered by the
  // round trip below.
  EXPECT_THROW(writer.writeString8(std::string(256, 'x')), std::length_error);
  // The length is refused before anything is written, so the writer holds no stray prefix after
  // the exception.
  EXPECT_EQ(writer.data(), "");
}

TEST(ByteWriterTest, EveryEncodingRoundTrips) {
  const std::string longest(255, '\xEE');
  const std::string binary = "\x00\xFF\x00\x80"s;
  ByteWriter writer;
  writer.writeU8(0xAB);
  writer.writeU16(0xBEEF);
  writer.writeU32(0xFFFFFFFF);
  writer.writeString8(longest);
  writer.writeString32(binary);
  writer.writeRaw("fixed");

  ByteReader reader(writer.data());
  EXPECT_EQ(reader.readU8(), 0xABu);
  EXPECT_EQ(reader.readU16(), 0xBEEFu);
  EXPECT_EQ(reader.readU32(), 0xFFFFFFFFu);
  EXPECT_EQ(reader.readString8().str(), longest);
  EXPECT_EQ(reader.readString32().str(), binary);
  EXPECT_EQ(reader.readFixed(5).str(), "fixed");
  EXPECT_TRUE(reader.ok());
  EXPECT_EQ(reader.remaining(), 0u);
  // The strings read above were temporaries that ended with their statements, so the pool must be
  // empty again. This holds only while nothing else in the process keeps a pooled string.
  EXPECT_EQ(StringPool::instance().size(), 0u);
}

TEST(ByteWriterTest, SavesToAFileAndIgnoresOneThatCannotOpen) {
  testing::TempDir dir;
  ByteWriter writer;
  // A zero byte, a line feed and a carriage return would show a write that stops at zero or
  // translates line ends.
  writer.writeRaw("\x00\x0A\x0D"s);
  writer.saveToFile(dir.file("out.bin"));
  EXPECT_EQ(testing::readFile(dir.file("out.bin")), "\x00\x0A\x0D"s);
  // The parent directory does not exist. The save must return without an exception, and it must
  // not create the directory either.
  writer.saveToFile(dir.file("missing/out.bin"));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "missing"));
}

}  // namespace
}  // namespace quorlc
