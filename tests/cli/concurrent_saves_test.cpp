// Several processes on one file: two tools each save it 100 times with their
// own identity while the test reads it with the tool again and again. Since a
// save renames a complete file over the old one, every read finds a whole
// script with one of the identities, and no temporary file outlives its save.

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "support/script_fixture.h"
#include "tool_process.h"

namespace quorlc {
namespace {

#ifndef _WIN32

TEST(ConcurrentSavesTest, ReadsFindAWholeScriptWhileTwoProcessesSave) {
  testing::TempDir dir;
  const std::string path = dir.file("unit.qcs");
  testing::BodyFields body;
  body.code = testing::noise(100000, 21);  // a save long enough to overlap with others
  testing::writeFile(path, testing::scriptFile({}, body));

  const std::vector<std::string> identities{"eaeaeaea512151210000000000000000\n",
                                            "00224f48e774d411ab0000a0c96683e9\n"};
  const auto saveOften = [&path](const std::string& option) {
    std::vector<std::string> args{path};
    args.insert(args.end(), 100, option);
    return testing::runTool(args);
  };
  std::atomic<int> running{2};
  testing::ToolRun tank;
  testing::ToolRun scout;
  std::thread tankSaves([&] {
    tank = saveOften("--settankid");
    --running;
  });
  std::thread scoutSaves([&] {
    scout = saveOften("--setscoutid");
    --running;
  });

  // The first read that is not whole ends the loop; the writers are waited
  // for in any case.
  int reads = 0;
  bool whole = true;
  while (running > 0 && whole) {
    const testing::ToolRun read = testing::runTool({path, "--hexid"});
    ++reads;
    whole = read.err.empty() && (read.out == identities[0] || read.out == identities[1]);
    EXPECT_TRUE(whole) << "read " << reads << ": " << read.out << read.err;
  }
  tankSaves.join();
  scoutSaves.join();

  EXPECT_GT(reads, 0);
  for (const testing::ToolRun* writer : {&tank, &scout}) {
    EXPECT_EQ(writer->err, "");
    EXPECT_EQ(writer->exitStatus, 0);
  }
  EXPECT_EQ(testing::entriesOf(dir.path()), std::vector<std::string>{"unit.qcs"});
}

#else

TEST(ConcurrentSavesTest, ReadsFindAWholeScriptWhileTwoProcessesSave) {
  GTEST_SKIP() << "on Windows a reader that holds the file open makes a save fail; WindowsSaveTest covers that";
}

#endif

}  // namespace
}  // namespace quorlc
