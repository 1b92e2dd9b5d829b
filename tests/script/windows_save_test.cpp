// How a save meets the Windows file system: file attributes, files that
// another program holds open, both kinds of slash, and paths longer than
// MAX_PATH or far outside the ANSI code page.

#ifdef _WIN32

#include <gtest/gtest.h>


#include <algorithm>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include <quorlc/compiled_script.h>
#include <quorlc/id_text.h>

#include "cli/tool_process.h"
#include "platform/windows/windows_headers.h"
#include "support/script_fixture.h"

namespace quorlc {
namespace {

using namespace std::string_literals;
namespace fs = std::filesystem;

// The s suffix keeps all 16 bytes; a plain literal turned into a string would end at the first
// zero, after 8. The last two bytes differ from the fixture's default id, so a file that was not
// saved cannot pass for a saved one.
const std::string kId = "\xEA\xEA\xEA\xEA\x51\x21\x51\x21\x00\x00\x00\x00\x00\x00\x01\x0A"s;

// The names of the entries in a folder, sorted.
std::vector<std::string> entries(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::ranges::sort(names);
  return names;
}

// Gives each test a folder of its own with one loadable script in it. The bytes in before_ serve
// twice: to put the file back between cases, and to show that a refused save changed nothing.
class WindowsSaveTest : public ::testing::Test {
 protected:
  WindowsSaveTest() : path_(dir_.file("unit.qcs")), before_(testing::scriptFile({}, {})) {
    testing::writeFile(path_, before_);
  }

  // Declared first because members are initialised in this order and path_ is made from dir_.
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
    // The case before may have left the file read-only or hidden, and Windows can refuse to
    // rewrite such a file.
    SetFileAttributesA(path_.c_str(), FILE_ATTRIBUTE_NORMAL);
    testing::writeFile(path_, before_);
    ASSERT_TRUE(SetFileAttributesA(path_.c_str(), c.attributes));
    // Kept as read back, so that the check after the save compares with what the file system
    // really set and not with what was asked for.
    const DWORD attributes = GetFileAttributesA(path_.c_str());
    // Some file systems add the archive attribute to every file.
    ASSERT_EQ(attributes & ~FILE_ATTRIBUTE_ARCHIVE, c.attributes & ~FILE_ATTRIBUTE_ARCHIVE);

    CompiledScript script(path_);
    script.setId(kId);
    const SaveResult result = script.save(path_);
    EXPECT_EQ(static_cast<bool>(result), c.saved) << result.reason;
    if (!c.saved) {
      EXPECT_EQ(result.reason, "file is read-only");
      // A refused save must leave every byte as it was, not just report a failure.
      EXPECT_EQ(testing::readFile(path_), before_);
    } else {
      EXPECT_EQ(CompiledScript(path_).id(), kId);
    }
    // Checked after both outcomes: a save that puts a new file in the old one's place loses the
    // hidden attribute unless it carries it over.
    EXPECT_EQ(GetFileAttributesA(path_.c_str()), attributes);
    // Comparing the whole list also catches a temporary file left beside the script.
    EXPECT_EQ(entries(dir_.path()), std::vector<std::string>{"unit.qcs"});
  }
  // The last case leaves the file read-only, which can stop Windows from deleting it with the
  // folder.
  SetFileAttributesA(path_.c_str(), FILE_ATTRIBUTE_NORMAL);
}

// What README.txt promises: a program that holds the script open blocks the
// save unless it lets others delete the file too, and the load unless it lets
// others read it; either way the line says so in plain words.
TEST_F(WindowsSaveTest, FileHeldOpenByAnotherProgramBlocksTheSaveUnlessItAllowsDelete) {
  struct Case {
    const char* name;
    DWORD share;      // what the other program lets others do meanwhile
    std::string err;  // the tool's standard error
    bool saved;
  };
  const std::string held = "the file is open in another program; close it there and try again\n";
  // The share mode decides how far the tool gets. With 0 it cannot load, so the reason appears
  // twice: in the warning, and in the refusal to change the identity. With reading shared it
  // loads, and only the save fails.
  const Case cases[] = {
      {"shared with nobody: cannot even be read", 0,
       "warning: " + path_ + ": cannot be read: " + held + "error: " + path_ +
           ": not a complete compiled script; identity not changed: cannot be read: " + held,
       false},
      {"shared for reading", FILE_SHARE_READ, "error: " + path_ + ": cannot save: " + held, false},
      {"shared for reading and writing", FILE_SHARE_READ | FILE_SHARE_WRITE, "error: " + path_ + ": cannot save: " + held,
       false},
      {"shared for reading, writing and deleting", FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::writeFile(path_, before_);
    // Opened for reading only and kept open while the tool runs, so the share mode is what differs
    // between the cases.
    const HANDLE holder = CreateFileA(path_.c_str(), GENERIC_READ, c.share, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    const testing::ToolRun run = testing::runTool({path_, "--setaitransporterid"});
    // Must come before the checks: under share mode 0 they could not read the file either, and the
    // next case could not rewrite it.
    CloseHandle(holder);

    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.exitStatus, c.saved ? 0 : 1);
    if (c.saved) {
      EXPECT_EQ(CompiledScript(path_).id(), kId);
    } else {
      EXPECT_EQ(testing::readFile(path_), before_);
    }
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
    // Written anew for each spelling; otherwise the identity saved by the case before would
    // satisfy the check even if this save did nothing.
    testing::writeFile(dir_.path() / "sub" / "unit.qcs", before_);
    CompiledScript script(c.path);
    ASSERT_EQ(script.loadState(), LoadState::Loaded);
    script.setId(kId);
    ASSERT_TRUE(script.save(c.path));
    EXPECT_EQ(CompiledScript(c.path).id(), kId);
    EXPECT_EQ(entries(dir_.path() / "sub"), std::vector<std::string>{"unit.qcs"});
  }
}

TEST_F(WindowsSaveTest, APathThatIsNotUtf8IsRefusedRatherThanGuessedAt) {
  // "caf\xE9" is the Latin-1 spelling of a file that exists under its UTF-8 name.
  testing::writeFile(dir_.path() / fs::path(u8"caf\u00E9.qcs"), before_);
  // In UTF-8 the byte 0xE9 opens a three-byte sequence, and the '.' after it cannot continue one,
  // so the path is malformed. The byte is added to the finished string so that it does not pass
  // through fs::path.
  const std::string latin1 = dir_.file("caf") + "\xE9.qcs";
  CompiledScript script(latin1);
  EXPECT_EQ(script.loadFailure(), "cannot be read: the path is not valid UTF-8");
  script.setId(kId);
  // Written as read, so that the path itself is what the save refuses.
  EXPECT_EQ(script.save(latin1, {.writeAsRead = true}).reason, "the path is not valid UTF-8");
  EXPECT_EQ(testing::readFile(dir_.path() / fs::path(u8"caf\u00E9.qcs")), before_);
  // The two entries are unit.qcs from the fixture and the file written above.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_.path()), fs::directory_iterator()), 2) << "nothing left behind";
}

// Folders below a TempDir made and removed through the wide functions with the
// "\\?\" prefix, as std::filesystem cannot reach past MAX_PATH here.
class DeepFolder {
 public:
  // Goes from the outside in, since CreateDirectoryW makes only the last folder of a path.
  // Failures use EXPECT because ASSERT returns from the function, which a constructor does not
  // allow.
  DeepFolder(const fs::path& base, const std::vector<std::wstring>& names) {
    std::wstring folder = base.wstring();
    for (const std::wstring& name : names) {
      folder += L"\\" + name;
      folders_.push_back(folder);
      EXPECT_TRUE(CreateDirectoryW(longForm(folder).c_str(), nullptr)) << GetLastError();
    }
  }
  // A copy would remove the same folders a second time.
  DeepFolder(const DeepFolder&) = delete;
  DeepFolder& operator=(const DeepFolder&) = delete;
  // RemoveDirectoryW takes only empty folders, so the files in the innermost folder go first and
  // then the folders from the inside out. Files are looked for in the innermost folder alone; one
  // put in an outer folder would keep that folder from being removed.
  ~DeepFolder() {
    for (const std::wstring& name : names()) DeleteFileW(longForm(folders_.back() + L"\\" + name).c_str());
    for (auto folder = folders_.rbegin(); folder != folders_.rend(); ++folder)
      RemoveDirectoryW(longForm(*folder).c_str());
  }

  // The innermost folder as the user names it, in UTF-8.
  std::string path() const { return utf8(folders_.back()); }
  // Lists the innermost folder for both the tests and the destructor. A search that cannot start
  // gives an empty list.
  std::vector<std::wstring> names() const {
    std::vector<std::wstring> found;
    WIN32_FIND_DATAW entry;
    const HANDLE search = FindFirstFileW(longForm(folders_.back() + L"\\*").c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE) return found;
    // FindFirstFileW has already filled in the first entry, so it is handled before the next is
    // asked for.
    do {
      const std::wstring name = entry.cFileName;
      if (name != L"." && name != L"..") found.push_back(name);
    } while (FindNextFileW(search, &entry));
    FindClose(search);
    return found;
  }
  void write(const std::wstring& name, const std::string& bytes) const {
    // CREATE_NEW fails if the name already exists, so a leftover file is noticed and not
    // overwritten.
    const HANDLE file = CreateFileW(longForm(folders_.back() + L"\\" + name).c_str(), GENERIC_WRITE, 0, nullptr,
                                    CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << GetLastError();
    DWORD done = 0;
    EXPECT_TRUE(WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &done, nullptr));
    CloseHandle(file);
  }

 private:
  // Windows does not normalise a path with this prefix: it has to be absolute and use backslashes,
  // which is why the names are joined with them.
  static std::wstring longForm(const std::wstring& path) { return L"\\\\?\\" + path; }
  static std::string utf8(const std::wstring& path) {
    const std::u8string text = fs::path(path).u8string();
    return std::string(text.begin(), text.end());
  }

  // Full paths without the prefix, outermost first. The last one is the innermost folder, so at
  // least one name must be given.
  std::vector<std::wstring> folders_;
};

TEST_F(WindowsSaveTest, SavesAtPathsPastMaxPathAndOutsideTheCodePage) {
  struct Case {
    const char* name;
    std::vector<std::wstring> folders;
  };
  // Lengths differ by encoding: 118 Cyrillic letters are 236 bytes in UTF-8, and 80 CJK characters
  // are 240, at three bytes each.
  const Case cases[] = {
      {"a path of more than 300 characters", {std::wstring(100, L'a'), std::wstring(100, L'b'), std::wstring(100, L'c')}},
      {"a folder named by 118 Cyrillic letters", {std::wstring(118, L'\u0436')}},
      // Each name within the 255 bytes that the file system under Wine allows.
      {"a path of more than 1000 characters, Cyrillic and CJK",
       {std::wstring(120, L'\u0434'), std::wstring(80, L'\u6A21'), std::wstring(250, L'e'), std::wstring(250, L'f'),
        std::wstring(250, L'g')}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Lives for one round only, so the deep folders are gone before the fixture's TempDir removes
    // its own.
    const DeepFolder folder(dir_.path(), c.folders);
    folder.write(L"unit.qcs", before_);
    const std::string path = folder.path() + "\\unit.qcs";

    const testing::ToolRun run = testing::runTool({path, "--settankid", "--id"});
    EXPECT_EQ(run.out, "eaeaeaea-2151-2151-0000-000000000000\n");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.exitStatus, 0);
    // Sets a different identity over the file that the first run saved, so a stale result would
    // show. The test then loads the file itself and does not rely on the tool's output alone.
    const testing::ToolRun again = testing::runTool({path, "--setscoutid", "--hexid"});
    EXPECT_EQ(again.out, "00224f48e774d411ab0000a0c96683e9\n");
    EXPECT_EQ(again.err, "");
    EXPECT_EQ(scriptIdHex(CompiledScript(path)), "00224f48e774d411ab0000a0c96683e9");
    EXPECT_EQ(folder.names(), std::vector<std::wstring>{L"unit.qcs"}) << "no temporary file is left";
  }
}

}  // namespace
}  // namespace quorlc

#endif
