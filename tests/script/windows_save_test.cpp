// How a save meets the Windows file system: file attributes, files that
// another program holds open, and both kinds of slash.

#ifdef _WIN32

#include <gtest/gtest.h>

#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX  // keep std::min and std::max usable beside <windows.h>
#endif
#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/tool_process.h"
#include <quorlc/compiled_script.h>
#include "support/script_fixture.h"

namespace quorlc {
namespace {

using namespace std::string_literals;
namespace fs = std::filesystem;

const std::string kId = "\xEA\xEA\xEA\xEA\x51\x21\x51\x21\x00\x00\x00\x00\x00\x00\x01\x0A"s;

// The names of the entries in a folder, sorted.
std::vector<std::string> entries(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::ranges::sort(names);
  return names;
}

class WindowsSaveTest : public ::testing::Test {
 protected:
  WindowsSaveTest() : path_(dir_.file("unit.qcs")), before_(testing::scriptFile({}, {})) {
    testing::writeFile(path_, before_);
  }

  testing::TempDir dir_;
  std::string path_;
  std::string before_;
};

TEST_F(WindowsSaveTest, KeepsTheOldFilesAttributesAndRefusesAReadOnlyFile) {
  struct Case {
    const char* name;
    DWORD attributes;
    bool saved;
  };
  const Case cases[] = {
      {"archive", FILE_ATTRIBUTE_ARCHIVE, true},
      {"hidden", FILE_ATTRIBUTE_HIDDEN, true},
      {"hidden and archive", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE, true},
      {"read-only", FILE_ATTRIBUTE_READONLY, false},
      {"read-only and hidden", FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetFileAttributesA(path_.c_str(), FILE_ATTRIBUTE_NORMAL);
    testing::writeFile(path_, before_);
    ASSERT_TRUE(SetFileAttributesA(path_.c_str(), c.attributes));
    const DWORD attributes = GetFileAttributesA(path_.c_str());
    // Some file systems add the archive attribute to every file.
    ASSERT_EQ(attributes & ~FILE_ATTRIBUTE_ARCHIVE, c.attributes & ~FILE_ATTRIBUTE_ARCHIVE);

    CompiledScript script(path_);
    script.setId(kId);
    const SaveResult result = script.save(path_);
    EXPECT_EQ(static_cast<bool>(result), c.saved) << result.reason;
    if (!c.saved) {
      EXPECT_EQ(result.reason, "file is read-only");
      EXPECT_EQ(testing::readFile(path_), before_);
    } else {
      EXPECT_EQ(CompiledScript(path_).id(), kId);
    }
    EXPECT_EQ(GetFileAttributesA(path_.c_str()), attributes);
    EXPECT_EQ(entries(dir_.path()), std::vector<std::string>{"unit.qcs"});
  }
  SetFileAttributesA(path_.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(WindowsSaveTest, FileHeldOpenByAnotherProgramIsLeftAsItWas) {
  struct Case {
    const char* name;
    DWORD share;          // what the other program lets others do meanwhile
    std::string starts;   // how the tool's standard error begins
    std::string ends;     // and how it ends
    std::ptrdiff_t lines;
  };
  const std::string refused = "error: " + path_ + ": not a complete compiled script; identity not changed\n";
  const Case cases[] = {
      {"shared with nobody: cannot even be read", 0, "warning: " + path_ + ": cannot be read: ", refused, 2},
      {"shared for reading: cannot be replaced", FILE_SHARE_READ, "error: " + path_ + ": cannot save: ", "\n", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const HANDLE held = CreateFileA(path_.c_str(), GENERIC_READ, c.share, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const testing::ToolRun run = testing::runTool({path_, "--settankid"});
    CloseHandle(held);

    EXPECT_TRUE(run.err.starts_with(c.starts)) << run.err;
    EXPECT_TRUE(run.err.ends_with(c.ends)) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), c.lines) << run.err;
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(testing::readFile(path_), before_);
    EXPECT_EQ(entries(dir_.path()), std::vector<std::string>{"unit.qcs"});
  }
}

TEST_F(WindowsSaveTest, BackslashesAndForwardSlashesBothNameTheFile) {
  fs::create_directory(dir_.path() / "sub");
  const std::string folder = dir_.path().string();
  std::string forward = folder;
  std::ranges::replace(forward, '\\', '/');
  struct Case {
    const char* name;
    std::string path;
  };
  const Case cases[] = {
      {"backslashes", folder + "\\sub\\unit.qcs"},
      {"forward slashes", forward + "/sub/unit.qcs"},
      {"both", folder + "/sub\\unit.qcs"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::writeFile(dir_.path() / "sub" / "unit.qcs", before_);
    CompiledScript script(c.path);
    ASSERT_EQ(script.loadState(), LoadState::Loaded);
    script.setId(kId);
    ASSERT_TRUE(script.save(c.path));
    EXPECT_EQ(CompiledScript(c.path).id(), kId);
    EXPECT_EQ(entries(dir_.path() / "sub"), std::vector<std::string>{"unit.qcs"});
  }
}

}  // namespace
}  // namespace quorlc

#endif
