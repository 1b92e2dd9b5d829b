// File errors as a caller of the C interface meets them, on every system:
// the status, the cause as a number and as a code, and the one sentence, in
// the same words on Linux and on Windows.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <iostream>
#include <string>

#include "c_handles.h"
#include "restricted_thread.h"
#include "support/script_fixture.h"

namespace quorlc {
namespace {

namespace fs = std::filesystem;
using testing::openScript;

const std::string kTank = QUORLC_SOURCE_DIR "/samples/tank.qcs";

// What a row does with its path: open it and try to give the script a role,
// or save a whole script to it.
enum class Step { open, save };

// Where the step runs: as the test itself, on a thread that file permissions
// stop as they stop an ordinary user, or on one that sees the folder mounted
// read-only.
enum class Thread { ordinary, withoutFilePrivileges, withReadOnlyFolder };

struct Row {
  const char* name;
  Step step;
  Thread thread;
  // Makes the file or folder in `dir` and returns the path the step is given.
  std::function<std::string(const fs::path& dir)> prepare;
  quorlc_cause cause;
  const char* code;
  std::string reason;
};

std::string scriptIn(const fs::path& dir, const std::string& name) {
  const fs::path path = dir / name;
  testing::writeFile(path, testing::readFile(kTank));
  return path.string();
}

constexpr fs::perms kWrite = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;

// Gives back the permissions a row took away, so that the folder can be removed.
void restorePermissions(const fs::path& dir) {
  std::error_code ignored;
  fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ignored);
  for (const auto& entry : fs::recursive_directory_iterator(dir, ignored))
    fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
}

// Checks what the row's step gives through the C interface.
void checkRow(const Row& row, const std::string& path) {
  if (row.step == Step::open) {
    quorlc_script* opened = nullptr;
    // A file that cannot be read still gives a handle, which says why.
    ASSERT_EQ(quorlc_open(path.c_str(), &opened), QUORLC_OK);
    const testing::ScriptHandle script(opened);
    EXPECT_EQ(quorlc_load_state_of(opened), QUORLC_NOT_LOADED);
    EXPECT_EQ(quorlc_load_cause(opened), row.cause);
    EXPECT_EQ(quorlc_load_failure(opened, nullptr), row.reason);
    EXPECT_EQ(quorlc_set_role(opened, "AI harvester"), QUORLC_ERROR_REFUSED);
    EXPECT_EQ(quorlc_last_cause(), row.cause);
    EXPECT_EQ(quorlc_last_error(), path + ": not a complete compiled script; identity not changed: " + row.reason);
  } else {
    const auto script = openScript(kTank);
    ASSERT_EQ(quorlc_load_cause(script.get()), QUORLC_CAUSE_NONE);
    ASSERT_EQ(quorlc_set_role(script.get(), "AI harvester"), QUORLC_OK);
    EXPECT_EQ(quorlc_save(script.get(), path.c_str(), 0), QUORLC_ERROR_SAVE);
    EXPECT_EQ(quorlc_last_cause(), row.cause);
    EXPECT_EQ(quorlc_last_error(), path + ": cannot save: " + row.reason);
  }
  EXPECT_STREQ(quorlc_cause_code(quorlc_last_cause()), row.code);
}

TEST(CFileErrorsTest, EachFileErrorHasItsCauseCodeAndSentence) {
  const Row rows[] = {
      {"missing file", Step::open, Thread::ordinary, [](const fs::path& dir) { return (dir / "missing.qcs").string(); },
       QUORLC_CAUSE_NO_SUCH_FILE, "ENOENT", "no such file"},
      {"folder", Step::open, Thread::ordinary,
       [](const fs::path& dir) {
         fs::create_directory(dir / "folder.qcs");
         return (dir / "folder.qcs").string();
       },
       QUORLC_CAUSE_IS_FOLDER, "EISDIR", "is a folder"},
      {"file without read permission", Step::open, Thread::withoutFilePrivileges,
       [](const fs::path& dir) {
         const std::string path = scriptIn(dir, "unreadable.qcs");
         fs::permissions(path, fs::perms::none);
         return path;
       },
       QUORLC_CAUSE_NO_PERMISSION, "EACCES", "cannot be read: permission denied"},
      {"file in a folder without search permission", Step::open, Thread::withoutFilePrivileges,
       [](const fs::path& dir) {
         fs::create_directory(dir / "closed");
         const std::string path = scriptIn(dir / "closed", "unit.qcs");
         fs::permissions(dir / "closed", fs::perms::owner_read);
         return path;
       },
       QUORLC_CAUSE_NO_PERMISSION, "EACCES", "cannot be read: permission denied"},
#ifndef _WIN32
      {"device", Step::open, Thread::ordinary, [](const fs::path&) { return std::string("/dev/null"); },
       QUORLC_CAUSE_NOT_A_REGULAR_FILE, "QUORLC_NOT_A_REGULAR_FILE", "not a regular file"},
#endif
      {"read-only file", Step::save, Thread::ordinary,
       [](const fs::path& dir) {
         const std::string path = scriptIn(dir, "read-only.qcs");
         fs::permissions(path, kWrite, fs::perm_options::remove);
         return path;
       },
       QUORLC_CAUSE_READ_ONLY_FILE, "EACCES", "file is read-only"},
      {"save onto a folder", Step::save, Thread::ordinary,
       [](const fs::path& dir) {
         fs::create_directory(dir / "folder.qcs");
         return (dir / "folder.qcs").string();
       },
       QUORLC_CAUSE_IS_FOLDER, "EISDIR", "is a folder"},
      {"save into a missing folder", Step::save, Thread::ordinary,
       [](const fs::path& dir) { return (dir / "missing" / "unit.qcs").string(); }, QUORLC_CAUSE_NO_SUCH_FILE,
       "ENOENT", "no such file"},
      {"save into a folder without write permission", Step::save, Thread::withoutFilePrivileges,
       [](const fs::path& dir) {
         fs::create_directory(dir / "closed");
         fs::permissions(dir / "closed", kWrite, fs::perm_options::remove);
         return (dir / "closed" / "unit.qcs").string();
       },
       QUORLC_CAUSE_NO_PERMISSION, "EACCES", "permission denied"},
      {"save onto a read-only file system", Step::save, Thread::withReadOnlyFolder,
       [](const fs::path& dir) { return scriptIn(dir, "unit.qcs"); }, QUORLC_CAUSE_READ_ONLY_FILE_SYSTEM, "EROFS",
       "read-only file system"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const testing::TempDir dir;
    const std::string path = row.prepare(dir.path());
    const std::string before = fs::is_regular_file(path) ? testing::readFile(path) : std::string();
    const auto check = [&] { checkRow(row, path); };
    bool ran = false;
    switch (row.thread) {
      case Thread::ordinary:
        check();
        ran = true;
        break;
#ifdef __linux__
      case Thread::withoutFilePrivileges:
        ran = testing::runWithoutFilePrivileges(check);
        break;
      case Thread::withReadOnlyFolder:
        ran = testing::runWithReadOnlyFolder(dir.path(), check);
        break;
#else
      // Windows gives the owner of a file every right unless its access list
      // says otherwise, and Wine's files are those of the user who runs it.
      default:
        break;
#endif
    }
    if (!ran) std::cout << "[ SKIPPED  ] " << row.name << ": this system allows no such thread here\n";
    // Nothing a failed step touched was changed.
    if (!before.empty()) {
      EXPECT_EQ(testing::readFile(path), before);
    }
    restorePermissions(dir.path());
  }
}

}  // namespace
}  // namespace quorlc
