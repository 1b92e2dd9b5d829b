#ifndef _WIN32

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <utility>

#include "platform/folder_flush.h"
#include "platform/resolved_replacement.h"
#include "platform/posix/system_calls.h"
#include "platform/temporary_name.h"

namespace quorlc {
namespace {

namespace fs = std::filesystem;

// Writes each piece whole into the temporary file, going on after short
// writes and interruptions; the first failure is kept for the caller.
class FileSink : public ContentSink {
 public:
  explicit FileSink(int fd) : fd_(fd) {}

  bool write(std::string_view piece) override {
    if (!failure_.empty()) return false;
    const SystemCalls& calls = systemCalls();
    while (!piece.empty()) {
      const ssize_t done = uninterrupted([&] { return calls.write(fd_, piece.data(), piece.size()); });
      if (done < 0) {
        failure_ = errnoText();
        return false;
      }
      if (done == 0) {
        failure_ = "the system wrote nothing";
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

// The new file beside the target. Until it is renamed over the target, every
// way out (a failure, an exception from the content's source) closes it and
// removes it.
class TemporaryFile {
 public:
  TemporaryFile() = default;
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  ~TemporaryFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!name_.empty()) ::unlink(name_.c_str());
  }

  // Creates a file of a name nobody uses beside `target`, with the usual
  // creation mode so that a new script gets the permissions the umask allows.
  // False with errno set when that fails.
  bool create(const fs::path& target) {
    const fs::path folder = folderOf(target);
    const std::string targetName = target.filename().string();
    const auto clock = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    const std::uint64_t salt = clock * 1000003u + static_cast<std::uint64_t>(::getpid());
    for (std::uint64_t attempt = 0; attempt < 100; ++attempt) {
      std::string name = (folder / temporaryName(targetName, salt + attempt * 7919u)).string();
      const int fd = uninterrupted(
          [&] { return systemCalls().open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666); });
      if (fd >= 0) {
        fd_ = fd;
        name_ = std::move(name);
        return true;
      }
      if (errno != EEXIST) return false;
    }
    errno = EEXIST;
    return false;
  }

  int fd() const { return fd_; }
  const std::string& name() const { return name_; }

  // False with errno set when the system reports a failure, which on some
  // file systems is the first news of a write that did not reach the disk.
  bool close() {
    const int result = systemCalls().close(std::exchange(fd_, -1));
    // After an interrupted close the descriptor is gone all the same.
    return result == 0 || errno == EINTR;
  }

  // The name is now the target's: it stays.
  void renamed() { name_.clear(); }

 private:
  int fd_ = -1;
  std::string name_;
};

}  // namespace

std::string replaceResolved(const fs::path& target, const ContentSource& content) {
  const SystemCalls& calls = systemCalls();
  const std::string targetName = target.string();
  struct stat old {};
  const bool exists = uninterrupted([&] { return calls.status(targetName.c_str(), &old); }) == 0;
  if (!exists && errno != ENOENT) return errnoText();
  if (exists) {
    if (S_ISDIR(old.st_mode)) return "is a directory";
    if (!S_ISREG(old.st_mode)) return "not a regular file";
    // A file without any write permission is read-only even to a user whose
    // privileges would let the open below succeed.
    if ((old.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return "file is read-only";
    const int probe = uninterrupted([&] { return calls.open(targetName.c_str(), O_WRONLY | O_CLOEXEC, 0); });
    if (probe < 0) return errnoText();
    // Nothing was written through it, so its close has nothing to report.
    calls.close(probe);
  }

  TemporaryFile temp;
  if (!temp.create(target)) return errnoText();
  FileSink sink(temp.fd());
  if (std::string reason = content(sink); !reason.empty()) return reason;
  if (!sink.failure().empty()) return sink.failure();
  if (uninterrupted([&] { return calls.fsync(temp.fd()); }) != 0) return errnoText();
  if (exists) {
    if (uninterrupted([&] { return calls.fchmod(temp.fd(), old.st_mode & 07777); }) != 0) return errnoText();
    // Only a privileged process may give the file away; otherwise it stays ours.
    if (uninterrupted([&] { return calls.fchown(temp.fd(), old.st_uid, old.st_gid); }) != 0 && errno != EPERM)
      return errnoText();
  }
  if (!temp.close()) return errnoText();
  if (uninterrupted([&] { return calls.rename(temp.name().c_str(), targetName.c_str()); }) != 0) return errnoText();
  temp.renamed();
  return {};
}

}  // namespace quorlc

#endif
