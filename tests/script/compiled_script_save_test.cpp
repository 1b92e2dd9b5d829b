/*
 * Saves scripts into a temporary folder and reads the results back, by loading them or by
 * splitting the file into its two streams. A successful save writes a header built from name, type
 * and identity, followed by the body. A save that is refused or fails must return false, keep the
 * old file byte for byte and leave no stray file behind, so many tests read the target before and
 * after and list the folder. Tests that need permission bits, links or a file-size limit run
 * outside Windows and are skipped there.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include <quorlc/compiled_script.h>
#include "format/compression.h"
#include "support/script_fixture.h"

#ifndef _WIN32
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace quorlc {
namespace {

using namespace std::string_literals;
namespace fs = std::filesystem;
using testing::BodyFields;
using testing::compressed;
using testing::HeaderFields;
using testing::readFile;
using testing::scriptFile;
using testing::writeFile;

const std::string kId = "\xEA\xEA\xEA\xEA\x51\x21\x51\x21\x00\x00\x00\x00\x00\x00\x01\x0A"s;

// Splits a saved file into the contents of its two streams.
std::pair<std::string, std::string> streamsOf(const std::string& file) {
  std::string header;
  // The checks here are EXPECT because ASSERT cannot be used in a function that returns a value.
  // Decoding stops at the end of the first stream and does not say where that was, hence the
  // recompression below.
  EXPECT_TRUE(decompressString(file, header, kInitialDecompressCapacity));
  // The header stream is recompressed the same way, so its length is known.
  const std::size_t headerLength = compressed(header).size();
  std::string body;
  EXPECT_TRUE(decompressString(std::string_view(file).substr(headerLength), body, kInitialDecompressCapacity));
  // Also confirms the length worked out above: if the save compressed differently from the
  // fixture, or wrote anything after the body, the two sides would differ.
  EXPECT_EQ(compressed(header) + compressed(body), file) << "the file holds exactly the two streams";
  return {header, body};
}

// Files in `dir` other than those named.
std::vector<std::string> strayFiles(const fs::path& dir, const std::vector<std::string>& expected) {
  // Reports extra files only; an expected file that is missing goes unnoticed here and needs its
  // own check.
  std::vector<std::string> stray;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (std::find(expected.begin(), expected.end(), name) == expected.end()) stray.push_back(name);
  }
  return stray;
}

class SaveTest : public ::testing::Test {
 protected:
  // Writes the fixture's bytes directly, without save(), so the input of a test does not depend on
  // the code it tests.
  std::string writeScript(const std::string& name, const HeaderFields& header = {}, const BodyFields& body = {}) {
    const std::string path = dir_.file(name);
    writeFile(path, scriptFile(header, body));
    return path;
  }

  testing::TempDir dir_;
};

TEST_F(SaveTest, SavedFileLoadsBackWithTheSameMembers) {
  HeaderFields header;
  header.magicFlags = CompiledScript::kTypePresentFlag;
  header.name = "transporter";
  header.type = 16;
  BodyFields body;
  body.readOnlyMemory = "text\x00"s;
  body.states = {0, 4};
  body.commands = {{4, {1, 2, 3, 4}}};
  body.events = {2};
  body.functionRefs = {{1, 9}};
  body.code = "\x55\xE8\x00\x00\x00\x00\xC3"s;
  const std::string path = writeScript("in.bin", header, body);
  const CompiledScript original(path);
  ASSERT_EQ(original.loadState(), LoadState::Loaded);

  const std::string copy = dir_.file("out.bin");
  ASSERT_TRUE(original.save(copy));
  const CompiledScript reloaded(copy);
  EXPECT_EQ(reloaded.loadState(), LoadState::Loaded);
  EXPECT_EQ(reloaded.magicFlags(), CompiledScript::kSavedMagicFlags);
  EXPECT_EQ(original.magicFlags(), CompiledScript::kTypePresentFlag) << "saving does not change the object";
  EXPECT_EQ(reloaded.name(), original.name());
  EXPECT_EQ(reloaded.type(), original.type());
  EXPECT_EQ(reloaded.id(), original.id());
  EXPECT_EQ(reloaded.body(), original.body());
  EXPECT_EQ(reloaded.readOnlyMemory(), original.readOnlyMemory());
  EXPECT_EQ(reloaded.functionRefs(), original.functionRefs());
  EXPECT_EQ(reloaded.commandTable(), original.commandTable());
  EXPECT_EQ(reloaded.entryLabels(), original.entryLabels());
  EXPECT_EQ(reloaded.code(), original.code());

  // Saving twice writes the same file twice.
  const std::string first = readFile(copy);
  // The first save created the file and this one replaces it, so both ways have to give the same
  // bytes.
  ASSERT_TRUE(original.save(copy));
  EXPECT_EQ(readFile(copy), first);
}

TEST_F(SaveTest, WritesTheHeaderFromNameTypeAndIdentity) {
  struct Case {
    const char* name;
    HeaderFields header;
    std::string expected;
  };
  // The saved flags are FF A1 D0 39, or 0x39D0A1FF, which contain the type bit 0x10000000, so a
  // saved header has a type word even if its source had none. In the second case the source flags
  // are 0, the 7 is never read, and four zero bytes are written.
  const Case cases[] = {
      {"name, type and identity", {CompiledScript::kTypePresentFlag, "hi", 3, kId}, "\xFF\xA1\xD0\x39\x02hi\x03\x00\x00\x00"s + kId},
      {"header without a type word gets type 0", {0, "x", 7, kId}, "\xFF\xA1\xD0\x39\x01x\x00\x00\x00\x00"s + kId},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CompiledScript script(writeScript("h.bin", c.header));
    ASSERT_TRUE(script.save(dir_.file("h.out")));
    EXPECT_EQ(streamsOf(readFile(dir_.file("h.out"))).first, c.expected);
  }
}

TEST_F(SaveTest, ScriptThatDidNotLoadIsRefusedUnlessWrittenAsRead) {
  // Cut short by three bytes, the body stream no longer decodes: header only.
  const std::string path = writeScript("cut.bin");
  std::string cut = readFile(path);
  // The three bytes come from the four-byte checksum that ends a zlib stream, so the body's data
  // is all there and is still not accepted.
  cut.resize(cut.size() - 3);
  writeFile(path, cut);
  CompiledScript headerOnly(path);
  ASSERT_EQ(headerOnly.loadState(), LoadState::HeaderOnly);
  // Changes the script, so that a save that went ahead would not produce the bytes already in the
  // file.
  headerOnly.setId(kId);
  const SaveResult saved = headerOnly.save(path);
  EXPECT_FALSE(saved);
  EXPECT_EQ(saved.reason, "the script did not load whole: no body stream after the header");
  // Filled beforehand to show that a refused toBytes leaves the caller's string alone.
  std::string bytes = "unchanged";
  EXPECT_EQ(headerOnly.toBytes(bytes).reason, saved.reason);
  EXPECT_EQ(bytes, "unchanged");
  EXPECT_EQ(readFile(path), cut);
  EXPECT_EQ(strayFiles(dir_.path(), {"cut.bin"}), std::vector<std::string>{});

  CompiledScript script(dir_.file("nothing-here.bin"));
  // A script that read nothing has an empty identity, which is a reason for refusal in itself.
  // Setting one leaves the load state as the cause that writeAsRead lifts.
  script.setId(kId);
  EXPECT_FALSE(script.save(dir_.file("new.bin")));
  EXPECT_FALSE(fs::exists(dir_.path() / "new.bin"));
  ASSERT_TRUE(script.save(dir_.file("new.bin"), SaveOptions{.writeAsRead = true}));
  const auto [header, body] = streamsOf(readFile(dir_.file("new.bin")));
  EXPECT_EQ(header, "\xFF\xA1\xD0\x39\x00\x00\x00\x00\x00"s + kId);
  EXPECT_EQ(body, "");
}

// The save writes the body as it stands and takes nothing from setCode; a.bin therefore loads with
// the fixture's empty code. Nor does it parse the body: the text "replaced" is no valid body, but
// it is written and comes back through body().
TEST_F(SaveTest, ReplacedBodyReachesTheFileAndReplacedCodeDoesNot) {
  CompiledScript script(writeScript("s.bin"));
  script.setCode("ignored");
  ASSERT_TRUE(script.save(dir_.file("a.bin")));
  EXPECT_EQ(CompiledScript(dir_.file("a.bin")).code(), "");
  script.setBody("replaced");
  ASSERT_TRUE(script.save(dir_.file("b.bin")));
  EXPECT_EQ(CompiledScript(dir_.file("b.bin")).body(), "replaced");
}

// The name's length is stored in one byte, so 255 is the longest that fits; 256 would wrap to 0
// and the name would be read as the fields after it. The identity is stored without a length and
// read as exactly 16 bytes, so 15 would come up short and 17 would lose its last byte.
TEST_F(SaveTest, RefusesHeadersThatWouldNotReadBack) {
  const std::string path = writeScript("s.bin");
  const std::string before = readFile(path);
  struct Case {
    const char* name;
    void (*change)(CompiledScript&);
  };
  const Case cases[] = {
      {"name of 256 bytes", [](CompiledScript& s) { s.setName(std::string(256, 'n')); }},
      {"empty identity", [](CompiledScript& s) { s.setId(""); }},
      {"identity of 15 bytes", [](CompiledScript& s) { s.setId(std::string(15, 'i')); }},
      {"identity of 17 bytes", [](CompiledScript& s) { s.setId(std::string(17, 'i')); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CompiledScript script(path);
    c.change(script);
    const SaveResult result = script.save(path);
    EXPECT_FALSE(result);
    EXPECT_FALSE(result.reason.empty());
    EXPECT_EQ(readFile(path), before);
  }
  CompiledScript longest(path);
  longest.setName(std::string(255, 'n'));
  ASSERT_TRUE(longest.save(path));
  EXPECT_EQ(CompiledScript(path).name(), std::string(255, 'n'));
}

TEST_F(SaveTest, RefusesANameThatWouldBeReadBackAsTheBody) {
  // Incompressible bytes make the header stream store the name verbatim, so a
  // zlib stream inside the name would be the first stream after offset 0.
  std::string name;
  unsigned seed = 99;
  // A fixed seed gives the same name on every run. The shift takes the upper bits because the low
  // bits of such a generator repeat after a few steps. With the empty stream added, the name stays
  // below 255 bytes, so its length is not what gets it refused.
  for (int i = 0; i < 200; ++i) name += static_cast<char>((seed = seed * 1103515245u + 12345u) >> 16);
  name += compressed("");
  HeaderFields header;
  header.name = name;
  ASSERT_NE(compressed(testing::headerContent(header)).find(compressed("")), std::string::npos)
      << "the fixture no longer stores the name verbatim";

  CompiledScript script(writeScript("s.bin"));
  script.setName(name);
  const std::string before = readFile(dir_.file("s.bin"));
  const SaveResult result = script.save(dir_.file("s.bin"));
  EXPECT_FALSE(result);
  EXPECT_EQ(result.reason, "the name would be read back as the body");
  EXPECT_EQ(readFile(dir_.file("s.bin")), before);
}

TEST_F(SaveTest, FailuresLeaveTheOldFileAndNoTemporaryFile) {
  const std::string source = writeScript("source.bin");
  CompiledScript script(source);
  script.setId(kId);
  writeFile(dir_.file("plain-file"), "not a folder");
  fs::create_directory(dir_.path() / "a-folder");
  const std::string before = readFile(source);

  struct Case {
    const char* name;
    std::string path;
  };
  const Case cases[] = {
      {"folder does not exist", dir_.file("missing/s.bin")},
      {"folder is a file", dir_.file("plain-file/s.bin")},
      {"target is a directory", dir_.file("a-folder")},
      {"empty path", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SaveResult result = script.save(c.path);
    EXPECT_FALSE(result);
    EXPECT_FALSE(result.reason.empty());
  }
  EXPECT_FALSE(fs::exists(dir_.path() / "missing"));
  EXPECT_EQ(readFile(source), before);
  // The listing of stray files does not descend into folders, so the folder used as a target is
  // checked separately.
  EXPECT_TRUE(fs::is_empty(dir_.path() / "a-folder"));
  EXPECT_EQ(strayFiles(dir_.path(), {"source.bin", "plain-file", "a-folder"}), std::vector<std::string>{});
}

// The names are themselves allowed, so a save must not fail because of a temporary file: adding
// even one byte to a 255-byte name would pass the limit. Cut at an odd length, the accented name
// would end in the middle of a character.
TEST_F(SaveTest, NamesUpToTheFileSystemsLimitSave) {
#ifdef _WIN32
  GTEST_SKIP() << "a whole path there is held to 260 characters unless long paths are enabled";
#endif
  std::string accented;  // 127 two-byte characters and one more byte: 255 bytes
  while (accented.size() < 254) accented += "\xC3\xA9";
  accented += 'x';
  struct Case {
    const char* name;
    std::string fileName;
  };
  const Case cases[] = {
      {"one byte", "a"},
      {"247 bytes", std::string(243, 'n') + ".qcs"},
      {"248 bytes", std::string(244, 'n') + ".qcs"},
      {"255 bytes", std::string(251, 'n') + ".qcs"},
      {"255 bytes of two-byte characters", accented},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = writeScript(c.fileName);
    CompiledScript script(path);
    ASSERT_EQ(script.loadState(), LoadState::Loaded);
    script.setId(kId);
    const SaveResult saved = script.save(path);
    EXPECT_TRUE(saved) << saved.reason;
    EXPECT_EQ(CompiledScript(path).id(), kId);
    EXPECT_EQ(testing::entriesOf(dir_.path()), std::vector<std::string>{c.fileName});
    // Clears the folder, because the next case expects to find only its own file there.
    fs::remove(path);
  }
}

// On Windows the permissions below set the read-only attribute.
TEST_F(SaveTest, ReadOnlyFileIsRefusedEvenWhereARenameCouldReplaceIt) {
  const std::string path = writeScript("ro.bin");
  const std::string before = readFile(path);
  // On POSIX systems a rename needs write permission on the folder, not on the file it replaces,
  // so the save has to check the file itself.
  fs::permissions(path, fs::perms::owner_read | fs::perms::group_read);
  CompiledScript script(path);
  script.setId(kId);
  EXPECT_FALSE(script.save(path));
  EXPECT_EQ(readFile(path), before);
  EXPECT_EQ(strayFiles(dir_.path(), {"ro.bin"}), std::vector<std::string>{});
}

#ifndef _WIN32

// Renaming a new file onto link.bin would replace the link, so the save has to go through to
// target.bin. The hard link shows that the target was replaced and not written in place: writing
// into the old file would change hard.bin too.
TEST_F(SaveTest, KeepsPermissionsLinksAndOtherHardLinks) {
  const std::string path = writeScript("target.bin");
  // Read for others but not for the group is a combination that default creation modes rarely
  // give, so finding it afterwards means it was carried over.
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
  fs::create_symlink("target.bin", dir_.path() / "link.bin");
  fs::create_hard_link(path, dir_.path() / "hard.bin");
  const std::string before = readFile(path);

  CompiledScript script(dir_.file("link.bin"));
  script.setId(kId);
  ASSERT_TRUE(script.save(dir_.file("link.bin")));

  EXPECT_TRUE(fs::is_symlink(dir_.path() / "link.bin"));
  EXPECT_EQ(CompiledScript(path).id(), kId);
  EXPECT_EQ(fs::status(path).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
  EXPECT_EQ(readFile(dir_.file("hard.bin")), before);
  EXPECT_EQ(strayFiles(dir_.path(), {"target.bin", "link.bin", "hard.bin"}), std::vector<std::string>{});
}

TEST_F(SaveTest, WriteThatFailsPartWayLeavesTheOldFile) {
  // A body of a few hundred KiB that does not compress, saved by a child
  // process whose file-size limit stops the write part-way.
  BodyFields body;
  body.code.resize(400000);
  unsigned seed = 12345;
  for (char& b : body.code) b = static_cast<char>((seed = seed * 1103515245u + 12345u) >> 16);
  const std::string path = writeScript("big.bin", {}, body);
  const std::string before = readFile(path);

  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The signal's default action kills the process; when it is ignored, the write past the limit
    // returns an error that the save can report.
    signal(SIGXFSZ, SIG_IGN);
    // The limit is 65536 bytes against some 400000 that do not compress, so the write stops
    // part-way. It is set in the child only, and the parent keeps its own limit.
    const rlimit limit{64 * 1024, 64 * 1024};
    setrlimit(RLIMIT_FSIZE, &limit);
    CompiledScript script(path);
    script.setId(kId);
    // Ends the child at once, without returning into the test framework or destroying the fixture,
    // whose folder the parent still has to check.
    _exit(script.save(path) ? 0 : 3);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // Tells a reported failure from a child killed by a signal, which would have no exit code to
  // compare.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 3) << "the save must report the failed write";
  EXPECT_EQ(readFile(path), before);
  EXPECT_EQ(strayFiles(dir_.path(), {"big.bin"}), std::vector<std::string>{});
}

#else

// The two tests keep their names in this branch, so a Windows run lists them as skipped.
TEST_F(SaveTest, KeepsPermissionsLinksAndOtherHardLinks) {
  GTEST_SKIP() << "Windows has no permission bits, and symbolic links need privileges there; "
                  "WindowsSaveTest checks the attributes";
}

TEST_F(SaveTest, WriteThatFailsPartWayLeavesTheOldFile) {
  GTEST_SKIP() << "Windows sets no file-size limit on a process to stop the write part-way";
}

#endif

}  // namespace
}  // namespace quorlc
