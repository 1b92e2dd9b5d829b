// A script that does not load whole gets one warning line on standard error
// that says why; standard output and the exit status stay what they were
// without it.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#if !defined(_WIN32)
#include <sys/stat.h>
#endif

#include "cli/cli_run.h"
#include <quorlc/header_report.h>
#include "support/script_fixture.h"

namespace quorlc {
namespace {

using namespace std::string_literals;
using testing::BodyFields;
using testing::HeaderFields;
using testing::runCliInProcess;

// What --id and then --hexid print for the fixture's default identity. The text form reverses the
// bytes within each of its first three groups, so the stored bytes 51 21 read 2151.
const std::string kIdLines = "eaeaeaea-2151-2151-0000-000000000000\neaeaeaea512151210000000000000000\n";

// The content is cut before it is compressed, so the zlib stream itself stays whole and it is the
// header's fields that run out. The default npos keeps all of the content.
std::string headerStream(std::size_t keep = std::string::npos) {
  return testing::compressed(testing::headerContent({}).substr(0, keep));
}

// The header report alone, as the tool printed it before it had warnings.
std::string reportOf(const std::string& path) {
  // The expected text comes from the library for the same path, so no case needs its own copy of
  // the report, not even one where nothing loads.
  std::ostringstream report;
  printHeaderReport(CompiledScript(path), report);
  return report.str();
}

// Collects files that fail to load, each with its expected reason, then runs the tool twice on
// each: once for the plain report and once with options. Both runs must give the same single
// warning and the status 0.
TEST(LoadWarningTest, EachReasonOnceOnStandardErrorWithOutputUnchanged) {
  BodyFields badMagic;
  badMagic.magic = 0x004F4352;
  BodyFields oldVersion;
  oldVersion.version = 1;

  struct Case {
    std::string name;
    // Puts what the case needs at `path` inside the test's folder.
    std::function<void(const std::string& path)> make;
    std::string reason;
    // True where the header can be read although the body cannot: --id and --hexid then still
    // print, and otherwise they print nothing.
    bool headerRead;
  };
  std::vector<Case> cases = {
      {"no file", [](const std::string&) {}, "no such file", false},
      {"folder", [](const std::string& path) { std::filesystem::create_directory(path); }, "is a folder", false},
      {"text file", [](const std::string& path) { testing::writeFile(path, "not a script\n"); },
       "this is not a compiled QuorlC script (no zlib stream at the start of the file)", false},
      {"header cut before the identity", [](const std::string& path) { testing::writeFile(path, headerStream(20)); },
       "this is not a compiled QuorlC script (the header ends before the identity)", false},
      {"header alone", [](const std::string& path) { testing::writeFile(path, headerStream()); },
       "no body stream after the header", true},
      {"wrong magic", [&](const std::string& path) { testing::writeFile(path, testing::scriptFile({}, badMagic)); },
       "the body's magic value is 004f4352, expected 004f4351", true},
      {"old version", [&](const std::string& path) { testing::writeFile(path, testing::scriptFile({}, oldVersion)); },
       "the body's version is 1, expected 2", true},
  };
  // Stored-block junk whose every 0x78 starts a stream that runs to the body.
  std::string junk;
  while (junk.size() < 256 * 1024) junk += "\x78\x01\x00\xFF\xFF\x00\x00\x00\x00\x00"s;
  // A stored block takes 5 + 65535 = 65540 bytes, a multiple of the ten-byte unit, so each block
  // ends just where a later unit has its own 00 FF FF 00 00 block header. A stream begun at any
  // 0x78 therefore goes on decoding instead of failing early.
  const std::string hostile = headerStream() + junk + testing::compressed(testing::bodyContent({}));
  cases.push_back({"body search given up", [hostile](const std::string& path) { testing::writeFile(path, hostile); },
                   "gave up the search for the body: the candidate streams that failed decoded more than 8 times "
                   "the file's size (a file built to slow the search down)",
                   true});
#if !defined(_WIN32)
  // A plain open of a fifo for reading waits for a writer, and none comes here, so a tool that
  // tried it would hang. The ASSERT leaves only this lambda, not the test.
  cases.push_back({"fifo", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); },
                   "not a regular file", false});
  // The system's own message for ELOOP is looked up, because its wording differs between
  // platforms.
  cases.push_back({"symbolic link to itself",
                   [](const std::string& path) { std::filesystem::create_symlink(path, path); },
                   "cannot be read: " + std::error_code(ELOOP, std::generic_category()).message(), false});
#endif

  // A body cut one byte before the end of each of its fields, in file order.
  BodyFields full;
  // Content in each variable field puts its end at a known offset: three bytes of read-only memory
  // move the end from 12 to 19, and two bytes of code move it from 79 to 85, four more than the
  // content each time.
  full.readOnlyMemory = "abc";
  full.numbers = {1};
  full.functionRefs = {{1, 2}};
  full.states = {0};
  full.commands = {{0, {}}};
  full.events = {0};
  full.code = "\xC3\xC3";
  const std::pair<const char*, std::size_t> fieldEnds[] = {
      {"magic value and version", 8}, {"global memory size", 12}, {"read-only memory", 19},
      {"number set", 27},             {"function references", 39}, {"state table", 47},
      {"command table", 71},          {"event table", 79},         {"code", 85},
  };
  // Ties the offsets written out above to the size the fixture really builds, so a changed total
  // stops the test before it cuts at stale places.
  ASSERT_EQ(testing::bodyContent(full).size(), fieldEnds[std::size(fieldEnds) - 1].second);
  for (const auto& [field, end] : fieldEnds) {
    // For the code this keeps 84 of the 85 bytes: the fields before it are whole, and the reason
    // must name the one that lacks its last byte.
    const std::string file = headerStream() + testing::compressed(testing::bodyContent(full).substr(0, end - 1));
    // The file is captured by value because it dies with this pass of the loop, while the lambda
    // runs in the later one.
    cases.push_back({"cut in the "s + field, [file](const std::string& path) { testing::writeFile(path, file); },
                     "the body ends inside its "s + field, true});
  }

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::TempDir dir;
    const std::string path = dir.file("unit.qcs");
    c.make(path);
    const std::string warning = "warning: " + path + ": " + c.reason + "\n";

    const testing::CliRun report = runCliInProcess({path});
    EXPECT_EQ(report.out, reportOf(path));
    EXPECT_EQ(report.err, warning);
    EXPECT_EQ(report.exitStatus, 0);

    // --listing adds nothing to the expected output, as no case has a body that loads. The unknown
    // option at the end shows that the arguments are worked through to the last.
    const testing::CliRun options = runCliInProcess({path, "--id", "--hexid", "--listing", "--bogus"});
    EXPECT_EQ(options.out, (c.headerRead ? kIdLines : "") + "parameter ignored: \"--bogus\"\n");
    EXPECT_EQ(options.err, warning);
    EXPECT_EQ(options.exitStatus, 0);
  }
}

TEST(LoadWarningTest, RefusalOfASettingOptionFollowsTheWarning) {
  testing::TempDir dir;
  const std::string path = dir.file("unit.qcs");
  testing::writeFile(path, headerStream());

  const testing::CliRun run = runCliInProcess({path, "--settankid", "--id", "--setscoutid"});
  const std::string refusal =
      "error: " + path + ": not a complete compiled script; identity not changed: no body stream after the header\n";
  // The load warns once, but each of the two setting options gives its own refusal, and the --id
  // between them still prints.
  EXPECT_EQ(run.err, "warning: " + path + ": no body stream after the header\n" + refusal + refusal);
  EXPECT_EQ(run.out, "eaeaeaea-2151-2151-0000-000000000000\n");
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(testing::readFile(path), headerStream());
}

}  // namespace
}  // namespace quorlc
