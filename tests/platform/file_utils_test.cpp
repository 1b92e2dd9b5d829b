/*
 * Checks reading a file's size and writing a file together with the folders its path names, mostly
 * on real files in a TempDir. The tested functions take backslashes as separators, while the
 * checks look at the same places through std::filesystem, so both views must agree. Tests with
 * relative paths move the process into the TempDir through a WorkingFolder and let that go out of
 * scope before they inspect the result with entriesBelow and readFile.
 */
#include "platform/file_utils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <set>
#include <string>

#include "support/script_fixture.h"

namespace quorlc {
namespace {

namespace fs = std::filesystem;

// Makes `folder` the current folder for as long as it lives, so that tests can
// use relative backslash paths without reaching outside their TempDir.
class WorkingFolder {
 public:
  // saved_ is set before the body changes the folder. The current folder belongs to the whole
  // process, so every relative path in it changes meaning meanwhile.
  explicit WorkingFolder(const fs::path& folder) : saved_(fs::current_path()) { fs::current_path(folder); }
  WorkingFolder(const WorkingFolder&) = delete;
  WorkingFolder& operator=(const WorkingFolder&) = delete;
  // Declare the object after its TempDir, so that the old folder is restored before the TempDir is
  // destroyed.
  ~WorkingFolder() { fs::current_path(saved_); }

 private:
  fs::path saved_;
};

// Everything below `root`, relative, folders marked by a trailing '/'.
std::set<std::string> entriesBelow(const fs::path& root) {
  std::set<std::string> entries;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    // On POSIX a path that was not split would show up here as one name holding backslashes.
    const std::string name = entry.path().lexically_relative(root).generic_string();
    entries.insert(entry.is_directory() ? name + "/" : name);
  }
  return entries;
}

std::string withBackslashes(std::string path) {
  std::ranges::replace(path, '/', '\\');
  return path;
}

TEST(FileSizeTest, ReportsSizesThatFitASigned32BitCountAndOtherwiseZero) {
  struct Case {
    const char* name;
    std::optional<std::uintmax_t> size;  // none: no file at all
    // 0 stands for missing, empty and too large alike, so the value alone cannot tell them apart.
    std::int32_t expected;
  };
  const Case cases[] = {
      {"missing file", std::nullopt, 0},
      {"empty file", 0, 0},
      {"small file", 5, 5},
      {"largest size", 2147483647, 2147483647},
      {"2 GiB", 2147483648, 0},
      {"4 GiB + 5 would wrap to 5", 4294967301, 0},
  };
  testing::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.file(c.name);
    if (c.size) {
      testing::writeFile(path, "");
      fs::resize_file(path, *c.size);  // sparse: no data blocks are written
    }
    EXPECT_EQ(fileSize(path), c.expected);
  }
}

TEST(FileSizeTest, FollowsBackslashPathsAndGivesAFolderNoSize) {
  testing::TempDir dir;
  fs::create_directory(dir.path() / "sub");
  testing::writeFile(dir.path() / "sub" / "f.bin", "abc");
  EXPECT_EQ(fileSize(dir.path().string() + "\\sub\\f.bin"), 3);
  EXPECT_EQ(fileSize(dir.path().string() + "\\sub"), 0);
}

TEST(WriteFileCreatingFoldersTest, CreatesTheFoldersBeforeEachBackslash) {
  struct Case {
    const char* name;
    std::string path;
    bool written;
    std::set<std::string> entries;
  };
  // Folders are made before the file is opened, so a path ending in a backslash leaves a and a/b
  // behind although the call fails for want of a file name.
  const Case cases[] = {
      {"nested folders", "a\\b\\c\\f.bin", true, {"a/", "a/b/", "a/b/c/", "a/b/c/f.bin"}},
      {"no backslash", "f.bin", true, {"f.bin"}},
      {"ends in a backslash", "a\\b\\", false, {"a/", "a/b/"}},
      // "a/b" is one folder name here; it cannot be made while "a" is missing.
      {"forward slash separates nothing", "a/b\\f.bin", false, {}},
  };
  // The explicit length keeps the leading zero byte, and the \r\n would show any translation of
  // line ends.
  const std::string bytes("\x00\r\n\xFF", 4);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::TempDir dir;
    {
      WorkingFolder inside(dir.path());
      EXPECT_EQ(writeFileCreatingFolders(c.path, bytes), c.written);
    }
    EXPECT_EQ(entriesBelow(dir.path()), c.entries);
    for (const std::string& entry : c.entries) {
      if (entry.back() == '/') continue;
      EXPECT_EQ(testing::readFile(dir.path() / entry), bytes);
    }
  }
}

TEST(WriteFileCreatingFoldersTest, LeadingBackslashStartsAtTheTopFolder) {
  testing::TempDir dir;
  {
    // From inside the TempDir, so that a faulty path cannot land outside it.
    WorkingFolder inside(dir.path());
    EXPECT_TRUE(writeFileCreatingFolders(withBackslashes(dir.path().string()) + "\\sub\\f.bin", "x"));
  }
  EXPECT_EQ(entriesBelow(dir.path()), (std::set<std::string>{"sub/", "sub/f.bin"}));
  EXPECT_EQ(testing::readFile(dir.path() / "sub" / "f.bin"), "x");
}

TEST(WriteFileCreatingFoldersTest, LeavesExistingEntriesAloneAndTruncatesTheTarget) {
  testing::TempDir dir;
  testing::writeFile(dir.path() / "taken", "keep");
  fs::create_directory(dir.path() / "d");
  testing::writeFile(dir.path() / "d" / "other.bin", "other");
  testing::writeFile(dir.path() / "d" / "f.bin", "a longer old content");
  {
    WorkingFolder inside(dir.path());
    // taken is a file, so no folder of that name can be made, and its content must survive the
    // failed call.
    EXPECT_FALSE(writeFileCreatingFolders("taken\\f.bin", "x"));
    // The new content is shorter than the old, so without truncation the old tail would remain.
    EXPECT_TRUE(writeFileCreatingFolders("d\\f.bin", "new"));
  }
  EXPECT_EQ(testing::readFile(dir.path() / "taken"), "keep");
  EXPECT_EQ(testing::readFile(dir.path() / "d" / "other.bin"), "other");
  EXPECT_EQ(testing::readFile(dir.path() / "d" / "f.bin"), "new");
}

TEST(WriteFileCreatingFoldersTest, ReportsBytesThatCouldNotBeWritten) {
  // Opens like any file, but every write fails for lack of space.
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full on this system";
  // A single byte may sit in a stream's buffer, so the failure can come as late as the flush or
  // close.
  EXPECT_FALSE(writeFileCreatingFolders("/dev/full", "x"));
}

}  // namespace
}  // namespace quorlc
