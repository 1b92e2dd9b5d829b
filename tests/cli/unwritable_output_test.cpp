// Standard output that cannot be written: a full device is reported in one
// line and the exit status is 1; a pipe whose reader has gone away (as after
// `| head -1`) ends the run without a word, also with status 1. Either way the
// options after the failed write still run, so a setting option still saves.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <quorlc/compiled_script.h>
#include <quorlc/id_text.h>
#include "support/script_fixture.h"
#include "tool_process.h"

namespace quorlc {
namespace {

const std::string kTankIdText = "eaeaeaea-2151-2151-0000-000000000000";
const std::string kScoutIdText = "484f2200-74e7-11d4-ab00-00a0c96683e9";
const std::string kFullDevice = "error: cannot write standard output: No space left on device\n";

#ifndef _WIN32

TEST(UnwritableOutputTest, FullDeviceIsReportedAndAClosedPipeEndsQuietly) {
  struct Case {
    const char* name;
    testing::ToolOutput output;
    std::vector<std::string> options;
    std::string err;
    int exitStatus;
    std::string idAfter;  // the file's identity after the run
  };
  const Case cases[] = {
      {"full: the report", testing::ToolOutput::DeviceFull, {}, kFullDevice, 1, kTankIdText},
      {"full: an identity", testing::ToolOutput::DeviceFull, {"--id"}, kFullDevice, 1, kTankIdText},
      {"full: nothing to write", testing::ToolOutput::DeviceFull, {"--setscoutid"}, "", 0, kScoutIdText},
      {"full: a save after the failed write", testing::ToolOutput::DeviceFull, {"--id", "--setscoutid"}, kFullDevice,
       1, kScoutIdText},
      {"closed pipe: the listing", testing::ToolOutput::ClosedPipe, {"--listing"}, "", 1, kTankIdText},
      {"closed pipe: a save after the failed write", testing::ToolOutput::ClosedPipe, {"--id", "--setscoutid"}, "",
       1, kScoutIdText},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::TempDir dir;
    const std::string path = dir.file("tank.qcs");
    testing::writeFile(path, testing::readFile(QUORLC_SOURCE_DIR "/samples/tank.qcs"));
    std::vector<std::string> args{path};
    args.insert(args.end(), c.options.begin(), c.options.end());

    const testing::ToolRun run = testing::runTool(args, {}, c.output);
    EXPECT_EQ(run.signal, 0) << "no signal ends the tool";
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.exitStatus, c.exitStatus);
    EXPECT_EQ(scriptIdText(CompiledScript(path)), c.idAfter);
  }
}

#else

TEST(UnwritableOutputTest, FullDeviceIsReportedAndAClosedPipeEndsQuietly) {
  GTEST_SKIP() << "Windows has no full device, and no signal for a closed pipe";
}

#endif

}  // namespace
}  // namespace quorlc
