// What the tool does when a setting option cannot take effect: a script that
// did not load whole is refused, and a save that fails is reported. In both
// cases the file stays as it was, one line goes to standard error (after the
// load's warning for an incomplete script), the later arguments still run and
// the exit status is 1.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

#include "support/script_fixture.h"
#include "tool_process.h"

namespace quorlc {
namespace {

using namespace std::string_literals;
using testing::BodyFields;
using testing::HeaderFields;
using testing::runTool;
using testing::ToolRun;

const std::string kTankIdText = "eaeaeaea-2151-2151-0000-000000000000";
const std::string kScoutIdHex = "00224f48e774d411ab0000a0c96683e9";
const std::string kScoutId = "\x00\x22\x4F\x48\xE7\x74\xD4\x11\xAB\x00\x00\xA0\xC9\x66\x83\xE9"s;

// The names of the entries in a folder.
std::vector<std::string> entries(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  return names;
}

TEST(RefusedSaveTest, IncompleteScriptsKeepTheirFileAndIdentity) {
  HeaderFields scout;
  scout.id = kScoutId;
  BodyFields badMagic;
  badMagic.magic = 0;
  BodyFields oldVersion;
  oldVersion.version = 1;
  BodyFields cutShort;
  cutShort.code = "\x55\xC3";
  const std::string cutShortFile = testing::compressed(testing::headerContent(scout)) +
                                   testing::compressed(testing::bodyContent(cutShort).substr(0, 20));

  struct Case {
    const char* name;
    std::optional<std::string> file;  // none: no file at the path
    std::string hexBefore;            // what --hexid shows after the refusal
    std::string reason;               // the load's, which the warning and each refusal give
    std::string warning;              // the warning's, where it words the reason otherwise
  };
  const Case cases[] = {
      {"not loaded: no file", std::nullopt, "", "no such file", ""},
      {"not loaded: text file", "not a script"s, "", "no zlib stream at the start of the file",
       "this is not a compiled QuorlC script (no zlib stream at the start of the file)"},
      {"not loaded: header cut short", testing::compressed(testing::headerContent(scout).substr(0, 12)), "",
       "the header ends before the identity",
       "this is not a compiled QuorlC script (the header ends before the identity)"},
      {"header only", testing::compressed(testing::headerContent(scout)), kScoutIdHex,
       "no body stream after the header", ""},
      {"body rejected: magic", testing::scriptFile(scout, badMagic), kScoutIdHex,
       "the body's magic value is 00000000, expected 004f4351", ""},
      {"body rejected: version", testing::scriptFile(scout, oldVersion), kScoutIdHex,
       "the body's version is 1, expected 2", ""},
      {"body rejected: cut short", cutShortFile, kScoutIdHex, "the body ends inside its function references", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::TempDir dir;
    const std::string path = dir.file("unit.qcs");
    if (c.file) testing::writeFile(path, *c.file);

    const ToolRun run = runTool({path, "--settankid", "--hexid", "--setcivilid"});
    EXPECT_EQ(run.out, c.hexBefore.empty() ? "" : c.hexBefore + "\n");
    const std::string refusal =
        "error: " + path + ": not a complete compiled script; identity not changed: " + c.reason + "\n";
    const std::string warning = c.warning.empty() ? c.reason : c.warning;
    EXPECT_EQ(run.err, "warning: " + path + ": " + warning + "\n" + refusal + refusal);
    EXPECT_EQ(run.exitStatus, 1);
    if (c.file) {
      EXPECT_EQ(testing::readFile(path), *c.file);
      EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"unit.qcs"});
    } else {
      EXPECT_TRUE(entries(dir.path()).empty());
    }
  }
}

TEST(RefusedSaveTest, ReadOnlyFileIsNotSavedButTheIdentityChangesInMemory) {
  testing::TempDir dir;
  const std::string path = dir.file("unit.qcs");
  HeaderFields scout;
  scout.id = kScoutId;
  const std::string file = testing::scriptFile(scout, BodyFields{});
  testing::writeFile(path, file);
  // On Windows this sets the read-only attribute.
  const auto readOnly = std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                        std::filesystem::perms::others_read;
  std::filesystem::permissions(path, readOnly);

  const ToolRun run = runTool({path, "--settankid", "--id", "--bogus"});
  EXPECT_EQ(run.out, kTankIdText + "\nparameter ignored: \"--bogus\"\n");
  EXPECT_EQ(run.err, "error: " + path + ": cannot save: file is read-only\n");
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(testing::readFile(path), file);
  EXPECT_EQ(std::filesystem::status(path).permissions(), readOnly);
}

TEST(RefusedSaveTest, FileSizeLimitIsAWriteFailureNotASignal) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows sets no file-size limit on a process";
#endif
  // A body that does not compress, so the saved file is far above the limit
  // while the tool's own output stays below it.
  BodyFields body;
  std::uint32_t state = 12345;
  for (int i = 0; i < 16384; ++i) {
    state = state * 1103515245u + 12345u;
    body.readOnlyMemory.push_back(static_cast<char>(state >> 24));
  }
  testing::TempDir dir;
  const std::string path = dir.file("unit.qcs");
  const std::string file = testing::scriptFile(HeaderFields{}, body);
  testing::writeFile(path, file);
  ASSERT_GT(file.size(), 8192u);

  const ToolRun run = runTool({path, "--setscoutid", "--hexid"}, {.fileSize = 4096});
  EXPECT_EQ(run.signal, 0);
  EXPECT_EQ(run.out, kScoutIdHex + "\n");
  EXPECT_EQ(run.err, "error: " + path + ": cannot save: " + std::strerror(EFBIG) + "\n");
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(testing::readFile(path), file);
  EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"unit.qcs"});
}

TEST(RefusedSaveTest, MemoryExhaustionEndsWithOneLineAndStatusOne) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows sets no address-space limit on a process";
#endif
#ifdef QUORLC_SANITIZE
  GTEST_SKIP() << "the sanitizers reserve far more address space than the limit";
#endif
  testing::TempDir dir;
  const std::string path = dir.file("huge.qcs");
  testing::writeFile(path, "");
  std::filesystem::resize_file(path, 1u << 30);  // sparse: takes no room on disk

  const ToolRun run = runTool({path}, {.addressSpace = 256u << 20});
  EXPECT_EQ(run.signal, 0);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "error: out of memory\n");
  EXPECT_EQ(run.exitStatus, 1);
}

}  // namespace
}  // namespace quorlc
