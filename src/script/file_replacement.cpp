#include "script/file_replacement.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX  // keep std::min and std::max usable beside <windows.h>
#endif
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "util/narrow_path.h"

namespace quorlc {
namespace {

namespace fs = std::filesystem;

// Follows a chain of symbolic links to the file they finally name, so the
// replacement lands on that file and the links stay links.
bool resolveLinks(const fs::path& path, fs::path& target, std::string& reason) {
  target = path;
  for (int hops = 0; hops < 40; ++hops) {
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(target, ec))) return true;
    fs::path next = fs::read_symlink(target, ec);
    if (ec) {
      reason = ec.message();
      return false;
    }
    target = next.is_absolute() ? next : target.parent_path() / next;
  }
  reason = "too many levels of symbolic links";
  return false;
}

#ifdef _WIN32

std::string lastErrorText() { return std::system_category().message(static_cast<int>(GetLastError())); }

std::string replaceResolved(const fs::path& relativeTarget, std::string_view content) {
  // The temporary file and ReplaceFileA both want full names, not bare or relative ones.
  std::error_code ec;
  const fs::path target = fs::absolute(relativeTarget, ec);
  if (ec) return ec.message();
  const std::string targetName = toNarrowPath(target);
  const DWORD attributes = GetFileAttributesA(targetName.c_str());
  const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
  if (exists) {
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return "is a directory";
    if (attributes & FILE_ATTRIBUTE_READONLY) return "file is read-only";
    HANDLE probe = CreateFileA(targetName.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (probe == INVALID_HANDLE_VALUE) return lastErrorText();
    CloseHandle(probe);
  }

  const std::string folder = toNarrowPath(target.parent_path());
  char tempName[MAX_PATH];
  if (GetTempFileNameA(folder.c_str(), "qsc", 0, tempName) == 0) return lastErrorText();
  HANDLE temp = CreateFileA(tempName, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (temp == INVALID_HANDLE_VALUE) {
    const std::string reason = lastErrorText();
    DeleteFileA(tempName);
    return reason;
  }
  std::string reason;
  std::size_t written = 0;
  while (reason.empty() && written < content.size()) {
    const DWORD slice = static_cast<DWORD>(std::min<std::size_t>(content.size() - written, 1u << 30));
    DWORD done = 0;
    if (!WriteFile(temp, content.data() + written, slice, &done, nullptr)) reason = lastErrorText();
    written += done;
  }
  if (reason.empty() && !FlushFileBuffers(temp)) reason = lastErrorText();
  if (!CloseHandle(temp) && reason.empty()) reason = lastErrorText();
  // ReplaceFile carries the old attributes over on Windows itself but not under Wine, so the new file
  // gets them first. A read-only file never gets this far.
  constexpr DWORD kKeptAttributes =
      FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
  if (reason.empty() && exists && (attributes & kKeptAttributes) != 0 &&
      !SetFileAttributesA(tempName, attributes & kKeptAttributes))
    reason = lastErrorText();
  if (reason.empty()) {
    // ReplaceFile keeps the old file's attributes and security; a new file is simply moved in place.
    const BOOL moved = exists ? ReplaceFileA(targetName.c_str(), tempName, nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS,
                                             nullptr, nullptr)
                              : MoveFileExA(tempName, targetName.c_str(), MOVEFILE_WRITE_THROUGH);
    if (!moved) reason = lastErrorText();
  }
  if (!reason.empty()) DeleteFileA(tempName);
  return reason;
}

#else

std::string errnoText() { return std::strerror(errno); }

// Writes all of `content`, going on after short writes and interruptions.
bool writeAll(int fd, std::string_view content) {
  std::size_t written = 0;
  while (written < content.size()) {
    const ssize_t done = ::write(fd, content.data() + written, content.size() - written);
    if (done < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    written += static_cast<std::size_t>(done);
  }
  return true;
}

// Opens a new file of a name nobody uses beside `target`, with the usual
// creation mode so that a new script gets the permissions the umask allows.
int createTemporary(const fs::path& target, std::string& tempName) {
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  // Built by appending: g++ 12 at -O3 misreads operator+ on a short literal (-Wrestrict).
  std::string stem(1, '.');
  stem += target.filename().string();
  stem += ".tmp";
  stem += std::to_string(::getpid());
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    std::string name = stem;
    name += '.';
    name += std::to_string(attempt);
    tempName = (folder / name).string();
    const int fd = ::open(tempName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

std::string replaceResolved(const fs::path& target, std::string_view content) {
  const std::string targetName = target.string();
  struct stat old {};
  const bool exists = ::stat(targetName.c_str(), &old) == 0;
  if (!exists && errno != ENOENT) return errnoText();
  if (exists) {
    if (S_ISDIR(old.st_mode)) return "is a directory";
    if (!S_ISREG(old.st_mode)) return "not a regular file";
    // A file without any write permission is read-only even to a user whose
    // privileges would let the open below succeed.
    if ((old.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return "file is read-only";
    const int probe = ::open(targetName.c_str(), O_WRONLY | O_CLOEXEC);
    if (probe < 0) return errnoText();
    ::close(probe);
  }

  std::string tempName;
  const int fd = createTemporary(target, tempName);
  if (fd < 0) return errnoText();

  std::string reason;
  if (!writeAll(fd, content) || ::fsync(fd) != 0) reason = errnoText();
  if (reason.empty() && exists) {
    if (::fchmod(fd, old.st_mode & 07777) != 0) reason = errnoText();
    // Only a privileged process may give the file away; otherwise it stays ours.
    if (reason.empty() && ::fchown(fd, old.st_uid, old.st_gid) != 0 && errno != EPERM) reason = errnoText();
  }
  if (::close(fd) != 0 && reason.empty()) reason = errnoText();
  if (reason.empty() && ::rename(tempName.c_str(), targetName.c_str()) != 0) reason = errnoText();
  if (!reason.empty()) {
    ::unlink(tempName.c_str());
    return reason;
  }

  // Make the rename itself durable.
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return reason;
}

#endif

}  // namespace

std::string replaceFileContent(const std::string& path, std::string_view content) {
  if (path.empty()) return "empty path";
  fs::path target;
  std::string reason;
  if (!resolveLinks(fromNarrowPath(path), target, reason)) return reason;
  return replaceResolved(target, content);
}

}  // namespace quorlc
