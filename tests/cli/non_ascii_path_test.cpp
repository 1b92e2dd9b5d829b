// A script in a folder whose names lie outside any one ANSI code page: the
// tool opens, reports and saves it, and so does the library in-process. On
// Windows this rests on the UTF-8 active code page of both programs'
// manifests.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <quorlc/id_text.h>
#include "platform/file_utils.h"
#include <quorlc/compiled_script.h>
#include "support/script_fixture.h"
#include "tool_process.h"

namespace quorlc {
namespace {

namespace fs = std::filesystem;

// The narrow UTF-8 text of `path`, as a user's command line passes it.
std::string utf8(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

class NonAsciiPathTest : public ::testing::Test {
 protected:
  NonAsciiPathTest() {
    fs::create_directory(dir_.path() / fs::path(u8"模组"));
    file_ = dir_.path() / fs::path(u8"模组") / fs::path(u8"тест.qcs");
    testing::writeFile(file_, testing::scriptFile(testing::HeaderFields{}, testing::BodyFields{}));
  }

  testing::TempDir dir_;
  fs::path file_;
};

TEST_F(NonAsciiPathTest, ToolReportsAndSavesTheScript) {
  const std::string path = utf8(file_);
  const testing::ToolRun report = testing::runTool({path});
  EXPECT_EQ(report.out.substr(0, report.out.find("MagicFlags")),
            "QuorlC\n~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~\nFile:       " + path + "\n");
  EXPECT_NE(report.out.find("Name:       fixture\n"), std::string::npos);
  EXPECT_EQ(report.err, "");

  const testing::ToolRun save = testing::runTool({path, "--setscoutid", "--id"});
  EXPECT_EQ(save.out, "484f2200-74e7-11d4-ab00-00a0c96683e9\n");
  EXPECT_EQ(save.err, "");
  EXPECT_EQ(save.exitStatus, 0);
  EXPECT_EQ(scriptIdHex(CompiledScript(path)), "00224f48e774d411ab0000a0c96683e9");
  EXPECT_EQ(fs::directory_iterator(file_.parent_path())->path().filename(), fs::path(u8"тест.qcs"))
      << "the save leaves the file under its own name";
}

TEST_F(NonAsciiPathTest, LibraryLoadsAndSavesInProcess) {
  const std::string path = utf8(file_);
  CompiledScript script(path);
  ASSERT_EQ(script.loadState(), LoadState::Loaded);
  script.setName("renamed");
  ASSERT_TRUE(script.save(path));
  EXPECT_EQ(CompiledScript(path).name(), "renamed");
}

TEST_F(NonAsciiPathTest, FileUtilitiesMakeAndMeasureTheFolders) {
  // Folders are separated by backslashes only, on every system.
  const std::string path = utf8(file_.parent_path()) + "\\" + utf8(fs::path(u8"новый")) + "\\f.bin";
  ASSERT_TRUE(writeFileCreatingFolders(path, "four"));
  EXPECT_EQ(testing::readFile(file_.parent_path() / fs::path(u8"новый") / "f.bin"), "four");
  EXPECT_EQ(fileSize(path), 4);
  EXPECT_EQ(fileSize(utf8(file_)), static_cast<std::int32_t>(fs::file_size(file_)));
}

}  // namespace
}  // namespace quorlc
