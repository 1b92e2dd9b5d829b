/*
 * Builds the bytes of script files, loads them and checks the load state, the members and the
 * failure reason that come out. A file is two zlib streams, header then body, and the state tells
 * how far the loader got: no readable header, no body stream, a body that does not parse, or
 * everything. Most tests hand bytes to the fixture's load(), which needs no file on disk; those
 * about files and paths construct the script from a path. After each test the fixture checks that
 * the string pool is empty.
 */
#include <gtest/gtest.h>

#include <optional>

#include <quorlc/compiled_script.h>
#include "format/string_pool.h"
#include "support/script_fixture.h"

namespace quorlc {
namespace {

using namespace std::string_literals;
using testing::BodyFields;
using testing::compressed;
using testing::HeaderFields;
using testing::scriptFile;

const std::string kId = "\xC0\x8D\x10\x39\xC1\x71\xD4\x11\xAB\x00\x00\xA0\xC9\x66\x83\xE9"s;

// Holds values that are easy to misread: a memory size with the top bit set, zero bytes inside the
// read-only memory and the code, and repeated keys. A change here has to be followed into the
// expected sets and labels, and into the 70-byte cut that ends inside the state table.
BodyFields richBody() {
  BodyFields body;
  body.globalMemorySize = 0x80000001;
  body.readOnlyMemory = "ro\x00mem"s;
  body.numbers = {9, 3, 9};
  body.functionRefs = {{5, 1}, {5, 7}, {2, 4}};
  // Offset 10 lies past the five bytes of code; the load still has to succeed and make a label
  // there.
  body.states = {10, 0, 10};
  body.commands = {{0, {1, 2, 3, 4}}, {0, {}}, {3, {}}};
  body.events = {3};
  body.code = "\x55\x89\xE5\x00\xC3"s;
  return body;
}

class LoadTest : public ::testing::Test {
 protected:
  CompiledScript load(const std::string& bytes) { return CompiledScript::fromBytes(dir_.file("script.bin"), bytes); }
  // Runs after the test body has returned and its local scripts are gone, so entries left in the
  // pool have leaked. A script kept as a fixture member would still be alive here.
  void TearDown() override { EXPECT_EQ(StringPool::instance().size(), 0u) << "the load left pool entries"; }

  testing::TempDir dir_;
};

// Leaves body() to the caller, since a rejected body keeps its decoded bytes while the members
// read from it stay empty.
void expectNoBodyMembers(const CompiledScript& script) {
  EXPECT_EQ(script.globalMemorySize(), 0u);
  EXPECT_TRUE(script.readOnlyMemory().empty());
  EXPECT_TRUE(script.numberSet().empty());
  EXPECT_TRUE(script.functionRefs().empty());
  EXPECT_TRUE(script.stateTable().empty());
  EXPECT_TRUE(script.commandTable().empty());
  EXPECT_TRUE(script.eventTable().empty());
  EXPECT_TRUE(script.code().empty());
  EXPECT_TRUE(script.entryLabels().empty());
}

void expectNotLoaded(const CompiledScript& script) {
  EXPECT_EQ(script.loadState(), LoadState::NotLoaded);
  EXPECT_EQ(script.magicFlags(), 0u);
  EXPECT_EQ(script.name(), "");
  EXPECT_EQ(script.type(), 0u);
  EXPECT_EQ(script.id(), "");
  EXPECT_EQ(script.body(), "");
  expectNoBodyMembers(script);
}

TEST_F(LoadTest, ReadsEveryMemberOfACompleteFile) {
  HeaderFields header;
  header.name = "tank\tAI";
  header.type = 2;
  header.id = kId;
  const BodyFields body = richBody();
  const CompiledScript script = load(scriptFile(header, body));

  EXPECT_EQ(script.loadState(), LoadState::Loaded);
  EXPECT_EQ(script.magicFlags(), CompiledScript::kSavedMagicFlags);
  EXPECT_EQ(script.name(), "tank\tAI");
  EXPECT_EQ(script.path(), dir_.file("script.bin"));
  EXPECT_EQ(script.type(), 2u);
  EXPECT_EQ(script.id(), kId);
  EXPECT_EQ(script.loadFailure(), "");
  EXPECT_EQ(script.body(), testing::bodyContent(body));
  EXPECT_EQ(script.globalMemorySize(), 0x80000001u);
  EXPECT_EQ(script.readOnlyMemory(), "ro\x00mem"s);
  // The numbers {9, 3, 9} collapse to {3, 9}; of the two function references with key 5, the later
  // value 7 replaces 1.
  EXPECT_EQ(script.numberSet(), (SortedSet{3, 9}));
  EXPECT_EQ(script.functionRefs(), (SortedMap{{2, 4}, {5, 7}}));
  // States keep their order and duplicates, because the position in the table is the state number
  // that the entry labels use.
  EXPECT_EQ(script.stateTable(), (std::vector<std::uint32_t>{10, 0, 10}));
  ASSERT_EQ(script.commandTable().size(), 3u);
  EXPECT_EQ(script.commandTable()[0], (CommandEntry{0, {1, 2, 3, 4}}));
  EXPECT_EQ(script.eventTable(), (std::vector<std::uint32_t>{3}));
  EXPECT_EQ(script.code(), "\x55\x89\xE5\x00\xC3"s);

  // States 0 and 2 enter at 10, state 1 at 0; commands 0 and 1 share 0; command 2 and event 0 share 3.
  const std::map<std::uint32_t, EntryLabels> labels = {
      {0, {{1}, {0, 1}, {}}},
      {3, {{}, {2}, {0}}},
      {10, {{0, 2}, {}, {}}},
  };
  EXPECT_EQ(script.entryLabels(), labels);
}

// The content is four little-endian flag bytes, a length byte and the name, a four-byte type only
// when the flags contain 0x10000000, then the 16-byte identity. A loader that expected a type in
// the first case would use up four identity bytes and find only 12 left.
TEST_F(LoadTest, ReadsHeaderFieldsWithAndWithoutTheTypeWord) {
  struct Case {
    const char* name;
    std::string content;
    std::uint32_t flags;
    std::string scriptName;
    std::uint32_t type;
  };
  const std::string id(16, '\x5A');
  const Case cases[] = {
      {"no type word", "\x00\x00\x00\x00\x02hi"s + id, 0, "hi", 0},
      {"type word present", "\x00\x00\x00\x10\x00\x03\x00\x00\x00"s + id, 0x10000000, "", 3},
      {"bytes after the identity are not read", "\x00\x00\x00\x00\x00"s + id + "extra", 0, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CompiledScript script = load(compressed(c.content) + compressed(testing::bodyContent({})));
    EXPECT_EQ(script.loadState(), LoadState::Loaded);
    EXPECT_EQ(script.magicFlags(), c.flags);
    EXPECT_EQ(script.name(), c.scriptName);
    EXPECT_EQ(script.type(), c.type);
    EXPECT_EQ(script.id(), id);
  }
}

// Nothing of a half-read header may show: the type-word case carries the flags 0x10000000, yet
// magicFlags() must be 0. A valid body behind a short header does not rescue the file.
TEST_F(LoadTest, FilesWithoutAReadableHeaderAreNotLoaded) {
  struct Case {
    const char* name;
    std::string bytes;
    const char* failure;
  };
  const std::string whole = scriptFile({}, {});
  const char* const noStream = "no zlib stream at the start of the file";
  const char* const shortHeader = "the header ends before the identity";
  // In the name case the length byte says 9 and two bytes follow. The literal is split there
  // because a and b are hex digits and would join the escape before them.
  const Case cases[] = {
      {"empty file", "", noStream},
      {"single byte 78", "\x78", noStream},
      {"text file", "not a script\n", noStream},
      {"cut inside the header stream", whole.substr(0, 6), noStream},
      {"header content ends inside the identity",
       compressed("\x00\x00\x00\x00\x00"s + std::string(15, 'i')) + compressed(testing::bodyContent({})), shortHeader},
      {"header content ends inside the name", compressed("\x00\x00\x00\x00\x09" "ab"s), shortHeader},
      {"header content ends inside the type word", compressed("\x00\x00\x00\x10\x00\x01"s), shortHeader},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CompiledScript script = load(c.bytes);
    expectNotLoaded(script);
    EXPECT_EQ(script.path(), dir_.file("script.bin"));
    EXPECT_EQ(script.loadFailure(), c.failure);
  }
}

TEST_F(LoadTest, AFileLoadsAsItsBytesDo) {
  const std::string bytes = scriptFile({}, richBody());
  testing::writeFile(dir_.file("script.bin"), bytes);
  const CompiledScript fromFile(dir_.file("script.bin"));
  const CompiledScript fromBytes = load(bytes);
  EXPECT_EQ(fromFile.loadState(), LoadState::Loaded);
  EXPECT_EQ(fromFile.path(), fromBytes.path());
  EXPECT_EQ(fromFile.body(), fromBytes.body());
  EXPECT_EQ(fromFile.entryLabels(), fromBytes.entryLabels());
}

// The code has to survive the end of the object it was copied from, a move and a new body, until
// setCode replaces it. The optional lets the original be destroyed while the copy is in use.
TEST_F(LoadTest, CopiesAndReplacementsKeepTheCode) {
  const BodyFields body = richBody();
  std::optional<CompiledScript> original = load(scriptFile({}, body));
  CompiledScript copy = *original;
  original.reset();
  EXPECT_EQ(copy.code(), body.code);

  CompiledScript moved = std::move(copy);
  moved.setBody("a body without code");
  EXPECT_EQ(moved.code(), body.code);
  EXPECT_EQ(moved.body(), "a body without code");
  moved.setCode("own");
  EXPECT_EQ(moved.code(), "own");
}

TEST_F(LoadTest, PathsThatNameNoRegularFileAreNotLoaded) {
  std::filesystem::create_directory(dir_.path() / "folder");
  struct Case {
    std::string path;
    const char* failure;
  };
  const Case cases[] = {
      {dir_.file("missing.bin"), "no such file"},
      {dir_.file("folder"), "is a folder"},
      {"", "no such file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const CompiledScript script(c.path);
    expectNotLoaded(script);
    EXPECT_EQ(script.path(), c.path);
    EXPECT_EQ(script.loadFailure(), c.failure);
  }
}

// If no stream decodes, the state is HeaderOnly and body() is empty. If one decodes but does not
// parse, the state is BodyRejected and body() keeps the decoded content.
TEST_F(LoadTest, FilesWithoutAUsableBodyKeepTheHeader) {
  BodyFields wrongMagic;
  wrongMagic.magic = 0x004F4352;
  BodyFields versionOne;
  versionOne.version = 1;
  const std::string header = compressed(testing::headerContent({}));
  const std::string body = compressed(testing::bodyContent(richBody()));
  const std::string fullBody = testing::bodyContent(richBody());

  struct Case {
    const char* name;
    std::string bytes;
    LoadState state;
    std::string body;
    const char* failure;
  };
  const char* const noBody = "no body stream after the header";
  // Cutting one byte takes part of the four-byte checksum that ends a zlib stream, so the stream
  // is incomplete although all its data is there.
  const Case cases[] = {
      {"header stream only", header, LoadState::HeaderOnly, "", noBody},
      {"body stream cut short", header + body.substr(0, body.size() - 1), LoadState::HeaderOnly, "", noBody},
      {"body stream with a flipped byte", header + body.substr(0, 10) + char(body[10] ^ 0x40) + body.substr(11),
       LoadState::HeaderOnly, "", noBody},
      {"junk after the header", header + "junk \x78\x9C more junk"s, LoadState::HeaderOnly, "", noBody},
      {"wrong magic", header + compressed(testing::bodyContent(wrongMagic)), LoadState::BodyRejected,
       testing::bodyContent(wrongMagic), "the body's magic value is 004f4352, expected 004f4351"},
      {"version 1", header + compressed(testing::bodyContent(versionOne)), LoadState::BodyRejected,
       testing::bodyContent(versionOne), "the body's version is 1, expected 2"},
      {"empty body content", header + compressed(""), LoadState::BodyRejected, "",
       "the body ends inside its magic value and version"},
      {"body content ends inside the code", header + compressed(fullBody.substr(0, fullBody.size() - 1)),
       LoadState::BodyRejected, fullBody.substr(0, fullBody.size() - 1), "the body ends inside its code"},
      {"body content ends inside the state table", header + compressed(fullBody.substr(0, 70)),
       LoadState::BodyRejected, fullBody.substr(0, 70), "the body ends inside its state table"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CompiledScript script = load(c.bytes);
    EXPECT_EQ(script.loadState(), c.state);
    EXPECT_EQ(script.name(), "fixture");
    EXPECT_EQ(script.type(), 2u);
    EXPECT_EQ(script.id().size(), 16u);
    EXPECT_EQ(script.body(), c.body);
    EXPECT_EQ(script.loadFailure(), c.failure);
    // Reading is all or nothing: when only the last code byte is missing, the tables before it
    // were complete and still must not show.
    expectNoBodyMembers(script);
  }
}

TEST_F(LoadTest, BodyCountsLargerThanTheDataAreRejectedWithoutAllocating) {
  // A state count of 2^32-1 in a body of a few dozen bytes.
  std::string content = testing::bodyContent({});
  const std::size_t stateCountAt = 4 * 3 + 4 + 4 + 4;  // magic, version, memory size, empty ro memory, two counts
  // The offset is 12 + 4 + 4 + 4 = 24, and it has to move if a field is added before the state
  // table. A reader that sized its vector of 32-bit states from this count would ask for about 16
  // GiB.
  content.replace(stateCountAt, 4, "\xFF\xFF\xFF\xFF"s);
  const CompiledScript script = load(compressed(testing::headerContent({})) + compressed(content));
  EXPECT_EQ(script.loadState(), LoadState::BodyRejected);
  EXPECT_EQ(script.body(), content);
}

TEST_F(LoadTest, SearchPassesOverJunkBetweenAndAfterTheStreams) {
  // Junk full of 0x78 bytes, some followed by a valid zlib header byte.
  std::string junk;
  // The loop repeats the bytes 78 9C 01 78 DA 78. After 78 9C, the 01 opens a stored block whose
  // length reads DA78 and whose complement reads 7878; they do not match, so the candidate fails
  // without any output.
  for (int i = 0; i < 4000; ++i) junk += (i % 3 == 0) ? "\x78\x9C\x01"s : (i % 3 == 1) ? "\x78\xDA"s : "\x78"s;
  const BodyFields body = richBody();
  const CompiledScript script = load(scriptFile({}, body, junk, junk));
  EXPECT_EQ(script.loadState(), LoadState::Loaded);
  EXPECT_EQ(script.body(), testing::bodyContent(body));
  EXPECT_EQ(script.code(), body.code);
}

// The second body is just as valid as the first, so only position decides between them.
TEST_F(LoadTest, TheFirstCompleteStreamAfterTheHeaderIsTheBody) {
  BodyFields first;
  first.code = "first";
  BodyFields second;
  second.code = "second";
  const CompiledScript script = load(scriptFile({}, first, "", compressed(testing::bodyContent(second))));
  EXPECT_EQ(script.code(), "first");
}

}  // namespace
}  // namespace quorlc
