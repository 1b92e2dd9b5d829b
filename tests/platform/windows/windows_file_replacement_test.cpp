// How a file replacement on Windows ends when the system fails it part way:
// whatever ReplaceFile reports, the target's name holds the old or the new
// content afterwards, or the error names the file that holds it, and nothing
// that holds the only copy of either is deleted. The failures are injected
// through the table of Windows calls, as Wine cannot make them on demand.

#ifdef _WIN32

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_replacement.h"
#include "platform/windows/windows_error_text.h"
#include "platform/windows/windows_file_calls.h"
#include "support/script_fixture.h"

namespace quorlc {
namespace {

namespace fs = std::filesystem;

// What the injected calls do in the running test. The tests run on one thread.
struct Injection {
  // ReplaceFileW fails with this error (0: it works) after leaving the disk as `leaves` says.
  DWORD replaceError = 0;
  enum class Leaves { nothingMoved, originalDeleted, originalAtBackup } leaves = Leaves::nothingMoved;
  // Moves onto the target's name that are refused with "access denied" before one is let through.
  int refusedMoves = 0;
  // GetFileAttributesW on the target fails with this error (0: it works).
  DWORD attributesError = 0;
  // Times that CreateFileW reports a new file's name as taken.
  int collisions = 0;
  // WriteFileW fails with this error (0: it works).
  DWORD writeError = 0;
  // SetFileInformationByHandle of this class fails with ERROR_INVALID_FUNCTION.
  std::optional<FILE_INFO_BY_HANDLE_CLASS> refusedInformation;
  // Whether the file was marked for deletion, as the calls last left it, and at each write.
  bool marked = false;
  std::vector<bool> markedAtWrite;
};
Injection injected;

bool isTarget(LPCWSTR name) {
  const std::wstring_view text(name);
  return text.ends_with(L"\\unit.qcs");
}

DWORD WINAPI injectedGetFileAttributes(LPCWSTR name) {
  if (injected.attributesError != 0 && isTarget(name)) {
    SetLastError(injected.attributesError);
    return INVALID_FILE_ATTRIBUTES;
  }
  return GetFileAttributesW(name);
}

HANDLE WINAPI injectedCreateFile(LPCWSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                                 DWORD disposition, DWORD flags, HANDLE model) {
  if (disposition == CREATE_NEW && injected.collisions > 0) {
    --injected.collisions;
    SetLastError(ERROR_FILE_EXISTS);
    return INVALID_HANDLE_VALUE;
  }
  return CreateFileW(name, access, share, security, disposition, flags, model);
}

BOOL WINAPI injectedWriteFile(HANDLE file, LPCVOID bytes, DWORD count, LPDWORD done, LPOVERLAPPED overlapped) {
  injected.markedAtWrite.push_back(injected.marked);
  if (injected.writeError != 0) {
    SetLastError(injected.writeError);
    return FALSE;
  }
  return WriteFile(file, bytes, count, done, overlapped);
}

BOOL WINAPI injectedSetFileInformation(HANDLE file, FILE_INFO_BY_HANDLE_CLASS kind, LPVOID information,
                                       DWORD size) {
  if (injected.refusedInformation == kind) {
    SetLastError(ERROR_INVALID_FUNCTION);
    return FALSE;
  }
  // The mark is followed here rather than asked of the file: Wine reports no
  // pending deletion through the handle. The kills of .ci/kill-saves.sh show
  // that the mark itself works.
  const BOOL done = SetFileInformationByHandle(file, kind, information, size);
  if (done && kind == FileDispositionInfo) injected.marked = static_cast<FILE_DISPOSITION_INFO*>(information)->DeleteFile;
  return done;
}

BOOL WINAPI injectedReplaceFile(LPCWSTR target, LPCWSTR replacement, LPCWSTR backup, DWORD flags, LPVOID exclude,
                                LPVOID reserved) {
  if (injected.replaceError == 0) return ReplaceFileW(target, replacement, backup, flags, exclude, reserved);
  if (injected.leaves == Injection::Leaves::originalDeleted) DeleteFileW(target);
  if (injected.leaves == Injection::Leaves::originalAtBackup) MoveFileExW(target, backup, MOVEFILE_REPLACE_EXISTING);
  SetLastError(injected.replaceError);
  return FALSE;
}

BOOL WINAPI injectedMoveFile(LPCWSTR from, LPCWSTR to, DWORD flags) {
  if (injected.refusedMoves > 0 && isTarget(to)) {
    --injected.refusedMoves;
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  return MoveFileExW(from, to, flags);
}

WindowsFileCalls injectedCalls() {
  WindowsFileCalls calls = systemFileCalls();
  calls.getFileAttributes = &injectedGetFileAttributes;
  calls.createFile = &injectedCreateFile;
  calls.writeFile = &injectedWriteFile;
  calls.setFileInformation = &injectedSetFileInformation;
  calls.replaceFile = &injectedReplaceFile;
  calls.moveFile = &injectedMoveFile;
  return calls;
}

const std::string kOld = "old content";
const std::string kNew = "new content, longer than the old";

class WindowsFileReplacementTest : public ::testing::Test {
 protected:
  WindowsFileReplacementTest() : target_(dir_.path() / "unit.qcs"), calls_(injectedCalls()), scope_(calls_) {
    injected = {};
  }
  ~WindowsFileReplacementTest() override { injected = {}; }

  // Every file in the folder but the target, by name, with its content.
  std::vector<std::pair<std::string, std::string>> others() const {
    std::vector<std::pair<std::string, std::string>> files;
    for (const auto& entry : fs::directory_iterator(dir_.path()))
      if (entry.path().filename() != "unit.qcs")
        files.emplace_back(entry.path().string(), testing::readFile(entry.path()));
    std::sort(files.begin(), files.end());
    return files;
  }
  std::optional<std::string> targetContent() const {
    if (!fs::exists(target_)) return std::nullopt;
    return testing::readFile(target_);
  }

  testing::TempDir dir_;
  fs::path target_;
  WindowsFileCalls calls_;
  ScopedWindowsFileCalls scope_;
};

TEST_F(WindowsFileReplacementTest, EveryOutcomeOfReplaceFileLeavesTheContentFindable) {
  using Leaves = Injection::Leaves;
  struct Case {
    const char* name;
    DWORD error;
    Leaves leaves;
    int refusedMoves;
    bool saved;
    std::optional<std::string> target;  // what the target's name holds afterwards
    bool newContentKept;                // in a file that the error names
    bool oldContentKept;
  };
  const Case cases[] = {
      {"unable to remove the replaced file, nothing moved", ERROR_UNABLE_TO_REMOVE_REPLACED, Leaves::nothingMoved, 0,
       false, kOld, false, false},
      {"unable to move the replacement, nothing moved", ERROR_UNABLE_TO_MOVE_REPLACEMENT, Leaves::nothingMoved, 0,
       false, kOld, false, false},
      {"sharing violation", ERROR_SHARING_VIOLATION, Leaves::nothingMoved, 0, false, kOld, false, false},
      {"access denied", ERROR_ACCESS_DENIED, Leaves::nothingMoved, 0, false, kOld, false, false},
      {"unable to move the replacement, the original deleted: the new content is moved in",
       ERROR_UNABLE_TO_MOVE_REPLACEMENT, Leaves::originalDeleted, 0, true, kNew, false, false},
      {"unable to move the replacement, original deleted, and the move refused", ERROR_UNABLE_TO_MOVE_REPLACEMENT,
       Leaves::originalDeleted, 99, false, std::nullopt, true, false},
      {"original under the backup name: the new content is moved in", ERROR_UNABLE_TO_MOVE_REPLACEMENT_2,
       Leaves::originalAtBackup, 0, true, kNew, false, false},
      {"original under the backup name, the new content refused: the old one is put back",
       ERROR_UNABLE_TO_MOVE_REPLACEMENT_2, Leaves::originalAtBackup, 1, false, kOld, false, false},
      {"original under the backup name and both moves refused", ERROR_UNABLE_TO_MOVE_REPLACEMENT_2,
       Leaves::originalAtBackup, 99, false, std::nullopt, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& entry : fs::directory_iterator(dir_.path())) fs::remove(entry.path());
    testing::writeFile(target_, kOld);
    injected = {};
    injected.replaceError = c.error;
    injected.leaves = c.leaves;
    injected.refusedMoves = c.refusedMoves;

    const std::string reason = replaceFileContent(target_.string(), kNew).failure.text;

    EXPECT_EQ(targetContent(), c.target);
    std::string named;
    std::vector<std::pair<std::string, std::string>> kept;
    if (c.newContentKept) kept.emplace_back("new", kNew);
    if (c.oldContentKept) kept.emplace_back("old", kOld);
    const auto files = others();
    ASSERT_EQ(files.size(), kept.size()) << reason;
    // The new content's file ends in .tmp, the old one's in .old; each is named in that order.
    for (const auto& [what, content] : kept) {
      const auto file = std::find_if(files.begin(), files.end(), [&](const auto& f) { return f.second == content; });
      ASSERT_NE(file, files.end()) << what;
      named += "; the " + what + " content is in " + file->first;
    }
    EXPECT_EQ(reason, c.saved ? "" : windowsFailure(c.error).text + named);
  }
}

TEST_F(WindowsFileReplacementTest, FailuresBeforeTheSwapLeaveTheTargetAndNoOtherFile) {
  struct Case {
    const char* name;
    Injection injection;
    bool targetExists;
    std::string reason;
  };
  Injection attributes;
  attributes.attributesError = ERROR_ACCESS_DENIED;
  Injection allNamesTaken;
  allNamesTaken.collisions = 1000;
  Injection diskFull;
  diskFull.writeError = ERROR_DISK_FULL;
  Injection newFileRefused;
  newFileRefused.refusedMoves = 1;
  const Case cases[] = {
      {"the attribute query fails for another reason than a missing file", attributes, true,
       "permission denied"},
      {"every temporary name is taken", allNamesTaken, true, windowsErrorText(ERROR_FILE_EXISTS)},
      {"the disk is full", diskFull, true, "no space left on the disk"},
      {"a new file that cannot be moved in", newFileRefused, false, "permission denied"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(target_);
    if (c.targetExists) testing::writeFile(target_, kOld);
    injected = c.injection;
    EXPECT_EQ(replaceFileContent(target_.string(), kNew).failure.text, c.reason);
    EXPECT_EQ(targetContent(), c.targetExists ? std::optional<std::string>(kOld) : std::nullopt);
    EXPECT_TRUE(others().empty());
  }
}

// However the process ends before the swap, the system removes the new file:
// it is marked for deletion while the content is written. The mark (and the
// attributes, set through the same call) failing is handled on every path.
TEST_F(WindowsFileReplacementTest, TheNewFileIsMarkedForDeletionUntilItIsWhole) {
  struct Case {
    const char* name;
    std::optional<FILE_INFO_BY_HANDLE_CLASS> refused;
    bool markedAtWrite;
    std::string reason;
  };
  const Case cases[] = {
      {"every call works", std::nullopt, true, ""},
      {"a file system that cannot mark the file: saved all the same", FileDispositionInfo, false, ""},
      {"the attributes cannot be set", FileBasicInfo, true, windowsErrorText(ERROR_INVALID_FUNCTION)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::writeFile(target_, kOld);
    // A hidden file, so that the attributes are set through the handle.
    SetFileAttributesW(target_.c_str(), FILE_ATTRIBUTE_HIDDEN);
    injected = {};
    injected.refusedInformation = c.refused;
    EXPECT_EQ(replaceFileContent(target_.string(), kNew).failure.text, c.reason);
    ASSERT_FALSE(injected.markedAtWrite.empty());
    EXPECT_EQ(std::count(injected.markedAtWrite.begin(), injected.markedAtWrite.end(), c.markedAtWrite),
              static_cast<std::ptrdiff_t>(injected.markedAtWrite.size()));
    EXPECT_FALSE(injected.marked && c.reason.empty()) << "a file swapped in must no longer be marked";
    EXPECT_EQ(targetContent(), c.reason.empty() ? kNew : kOld);
    EXPECT_TRUE(others().empty());
    SetFileAttributesW(target_.c_str(), FILE_ATTRIBUTE_NORMAL);
  }
}

TEST_F(WindowsFileReplacementTest, ATakenTemporaryNameIsPassedOver) {
  testing::writeFile(target_, kOld);
  injected.collisions = 3;
  EXPECT_EQ(replaceFileContent(target_.string(), kNew).failure.text, "");
  EXPECT_EQ(targetContent(), kNew);
  EXPECT_TRUE(others().empty());
}

}  // namespace
}  // namespace quorlc

#endif
