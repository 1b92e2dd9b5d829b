#ifndef _WIN32

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/resolved_replacement.h"

namespace quorlc {
namespace {

namespace fs = std::filesystem;

std::string errnoText() { return std::strerror(errno); }

// Writes each piece whole into the temporary file, going on after short
// writes and interruptions; the first failure is kept for the caller.
class FileSink : public ContentSink {
 public:
  explicit FileSink(int fd) : fd_(fd) {}

  bool write(std::string_view piece) override {
    if (!failure_.empty()) return false;
    while (!piece.empty()) {
      const ssize_t done = ::write(fd_, piece.data(), piece.size());
      if (done < 0) {
        if (errno == EINTR) continue;
        failure_ = errnoText();
        return false;
      }
      piece.remove_prefix(static_cast<std::size_t>(done));
    }
    return true;
  }
  const std::string& failure() const { return failure_; }

 private:
  int fd_;
  std::string failure_;
};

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

}  // namespace

std::string replaceResolved(const fs::path& target, const ContentSource& content) {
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

  FileSink sink(fd);
  std::string reason = content(sink);
  if (reason.empty()) reason = sink.failure();
  if (reason.empty() && ::fsync(fd) != 0) reason = errnoText();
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

}  // namespace quorlc

#endif
