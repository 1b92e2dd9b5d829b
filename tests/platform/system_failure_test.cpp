// The system's errors as causes: each error that a cause stands for gets the
// cause and its words, the same on every system; any other error keeps the
// system's own text.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

#include "platform/system_failure.h"
#ifdef _WIN32
#include "platform/windows/windows_error_text.h"
#include "platform/windows/windows_headers.h"
#endif

namespace quorlc {
namespace {

// Each row goes through two routes, errnoFailure with the bare number and errorCodeFailure with a
// std::error_code, and both must give the same cause and text. EACCES and EPERM share one cause,
// so a caller that needs to tell them apart cannot do so from the Failure.
TEST(SystemFailureTest, ErrorNumbersBecomeCausesWithTheirWords) {
  struct Case {
    int error;
    Cause cause;
    // Held as a std::string because strerror may reuse its buffer: the table calls it for EIO and
    // again for ELOOP, and a kept pointer could show the later text in both rows.
    std::string text;
  };
  // The Cause::System rows take their text from strerror at run time, as that wording differs
  // between systems. EDQUOT is guarded because not every platform defines it.
  const Case cases[] = {
      {ENOENT, Cause::NoSuchFile, "no such file"},
      {EISDIR, Cause::IsFolder, "is a folder"},
      {EACCES, Cause::NoPermission, "permission denied"},
      {EPERM, Cause::NoPermission, "permission denied"},
      {EROFS, Cause::ReadOnlyFileSystem, "read-only file system"},
      {ENOSPC, Cause::NoSpace, "no space left on the disk"},
#ifdef EDQUOT
      {EDQUOT, Cause::NoSpace, "no space left on the disk"},
#endif
      {EBUSY, Cause::InUse, "the file is open in another program; close it there and try again"},
      {ETXTBSY, Cause::InUse, "the file is open in another program; close it there and try again"},
      {ENAMETOOLONG, Cause::NameTooLong, "file name too long"},
      {EIO, Cause::System, std::strerror(EIO)},
      {ELOOP, Cause::System, std::strerror(ELOOP)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    const Failure failure = errnoFailure(c.error);
    EXPECT_EQ(failure.cause, c.cause);
    EXPECT_EQ(failure.text, c.text);
    // An error of std::filesystem that stands for the same number gives the same.
    const Failure fromCode = errorCodeFailure(std::make_error_code(static_cast<std::errc>(c.error)));
    // The values of std::errc are the errno numbers, so the cast keeps the number: ENOSPC comes
    // back as NoSpace by this route too.
    EXPECT_EQ(fromCode.cause, c.cause);
    EXPECT_EQ(fromCode.text, c.text);
  }
}

// cannotRead passes three causes through with their text unchanged and puts "cannot be read: "
// before a refused permission.
TEST(SystemFailureTest, AFileThatCannotBeReachedStandsAloneAndOneThatCannotBeReadSaysSo) {
  EXPECT_EQ(cannotRead(errnoFailure(ENOENT)).text, "no such file");
  EXPECT_EQ(cannotRead(failureOf(Cause::IsFolder)).text, "is a folder");
  EXPECT_EQ(cannotRead(failureOf(Cause::NotARegularFile)).text, "not a regular file");
  // The prefix changes only the text; the cause must stay NoPermission.
  const Failure denied = cannotRead(errnoFailure(EACCES));
  EXPECT_EQ(denied.cause, Cause::NoPermission);
  EXPECT_EQ(denied.text, "cannot be read: permission denied");
}

#ifdef _WIN32
TEST(SystemFailureTest, WindowsErrorsBecomeTheSameCausesWithTheSameWords) {
  struct Case {
    DWORD error;
    Cause cause;
    std::string text;
  };
  // Windows numbers its errors separately from errno: 5 is ERROR_ACCESS_DENIED here but EIO as an
  // errno, so these codes must go through windowsFailure and not errnoFailure.
  const Case cases[] = {
      {ERROR_FILE_NOT_FOUND, Cause::NoSuchFile, "no such file"},
      {ERROR_PATH_NOT_FOUND, Cause::NoSuchFile, "no such file"},
      {ERROR_ACCESS_DENIED, Cause::NoPermission, "permission denied"},
      {ERROR_WRITE_PROTECT, Cause::ReadOnlyFileSystem, "read-only file system"},
      {ERROR_DISK_FULL, Cause::NoSpace, "no space left on the disk"},
      {ERROR_HANDLE_DISK_FULL, Cause::NoSpace, "no space left on the disk"},
      {ERROR_SHARING_VIOLATION, Cause::InUse, "the file is open in another program; close it there and try again"},
      {ERROR_LOCK_VIOLATION, Cause::InUse, "the file is open in another program; close it there and try again"},
      {ERROR_FILENAME_EXCED_RANGE, Cause::NameTooLong, "file name too long"},
      {ERROR_INVALID_FUNCTION, Cause::System, windowsErrorText(ERROR_INVALID_FUNCTION)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    const Failure failure = windowsFailure(c.error);
    EXPECT_EQ(failure.cause, c.cause);
    EXPECT_EQ(failure.text, c.text);
  }
}
#endif

}  // namespace
}  // namespace quorlc
