// The tool writes the same bytes on every system: on Windows its standard
// output and standard error are in binary mode, so a line feed stays a bare
// "\n" (no "\r\n") and a carriage return in a script's name passes unchanged.

#include <gtest/gtest.h>

#include <string>

#include "support/script_fixture.h"
#include "tool_process.h"

namespace quorlc {
namespace {

TEST(ConsoleOutputTest, LineEndsAreBareLineFeedsOnBothStreams) {
  testing::TempDir dir;
  const std::string path = dir.file("unit.qcs");
  testing::HeaderFields header;
  header.name = "one\ntwo\r\nthree";
  testing::writeFile(path, testing::compressed(testing::headerContent(header)));

  const testing::ToolRun run = testing::runTool({path, "--bogus", "--settankid"});
  EXPECT_EQ(run.out, "parameter ignored: \"--bogus\"\n");
  EXPECT_EQ(run.err, "warning: " + path + ": no body stream after the header\n"
                    "error: " + path +
                    ": not a complete compiled script; identity not changed: no body stream after the header\n");

  const testing::ToolRun report = testing::runTool({path});
  EXPECT_NE(report.out.find("\nName:       one\ntwo\r\nthree\nType:"), std::string::npos) << report.out;
}

}  // namespace
}  // namespace quorlc
