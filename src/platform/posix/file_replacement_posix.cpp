#ifndef _WIN32

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <string>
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
    if (failure_) return false;
    const SystemCalls& calls = systemCalls();
    while (!piece.empty()) {
      const ssize_t done = uninterrupted([&] { return calls.write(fd_, piece.data(), piece.size()); });
      if (done < 0) {
        failure_ = errnoFailure();
        return false;
      }
      if (done == 0) {
        failure_ = {Cause::System, "the system wrote nothing"};
        return false;
      }
      piece.remove_prefix(static_cast<std::size_t>(done));
    }
    return true;
  }
  const Failure& failure() const { return failure_; }

 private:
  int fd_;
  Failure failure_;
};

// Holds back, on the calling thread, every signal that ends a process by
// default and that can be held, and lets them through when it goes: no
// Ctrl+C, hang-up or kill -TERM ends the save between linking its file in and
// renaming it. Signals that a fault raises in the thread itself are left.
class HeldSignals {
 public:
  HeldSignals() {
    sigset_t held;
    sigfillset(&held);
    for (const int fault : {SIGBUS, SIGFPE, SIGILL, SIGSEGV, SIGSYS, SIGTRAP}) sigdelset(&held, fault);
    pthread_sigmask(SIG_BLOCK, &held, &previous_);
  }
  HeldSignals(const HeldSignals&) = delete;
  HeldSignals& operator=(const HeldSignals&) = delete;
  ~HeldSignals() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }

 private:
  sigset_t previous_{};
};

// The new file beside the target. Where the file system allows it, the file
// has no name until it is whole: however the process ends before that (a
// signal, a kill), the system drops it and nothing is left in the folder.
// Elsewhere it has a temporary name from the start. Until it is renamed over
// the target, every way out (a failure, an exception from the content's
// source) closes it and removes its name.
class TemporaryFile {
 public:
  TemporaryFile() = default;
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  ~TemporaryFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!name_.empty()) ::unlink(name_.c_str());
  }

  // Creates the file beside `target`, with the usual creation mode so that a
  // new script gets the permissions the umask allows. False with errno set
  // when that fails.
  bool create(const fs::path& target) {
    folder_ = folderOf(target);
    targetName_ = target.filename().string();
#ifdef O_TMPFILE
    fd_ = uninterrupted([&] { return systemCalls().open(folder_.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666); });
    if (fd_ >= 0) return true;
    // The answers of a file system (or an older kernel) without nameless files.
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return false;
#endif
    return underFreeName([&](const std::string& name) {
      fd_ = uninterrupted(
          [&] { return systemCalls().open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666); });
      return fd_ >= 0;
    });
  }

  int fd() const { return fd_; }

  // Closes the file and renames it over `target`, first linking it in under a
  // temporary name if it has none. Signals are held back meanwhile, so the
  // only way a temporary name can stay behind is a SIGKILL (or a crash of the
  // machine) in the three system calls from the link to the rename. False
  // with errno set; the file's name is then removed.
  bool replace(const std::string& target) {
    const HeldSignals held;
    if (name_.empty() && !link()) return false;
    if (close() && uninterrupted([&] { return systemCalls().rename(name_.c_str(), target.c_str()); }) == 0) {
      name_.clear();
      return true;
    }
    const int error = errno;
    ::unlink(std::exchange(name_, {}).c_str());
    errno = error;
    return false;
  }

 private:
  // Calls `make` with names nobody uses beside the target until it returns
  // true, or errno says anything but a name already taken.
  template <typename Make>
  bool underFreeName(Make make) {
    const auto clock = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    const std::uint64_t salt = clock * 1000003u + static_cast<std::uint64_t>(::getpid());
    for (std::uint64_t attempt = 0; attempt < 100; ++attempt) {
      std::string name = (folder_ / temporaryName(targetName_, salt + attempt * 7919u)).string();
      if (make(name)) {
        name_ = std::move(name);
        return true;
      }
      if (errno != EEXIST) return false;
    }
    errno = EEXIST;
    return false;
  }

  // Gives the nameless file a temporary name. Through /proc any process may
  // link its own descriptor; without /proc only one that may look up every
  // file can.
  bool link() {
    const std::string self = "/proc/self/fd/" + std::to_string(fd_);
    return underFreeName([&](const std::string& name) {
      const SystemCalls& calls = systemCalls();
      int result = uninterrupted(
          [&] { return calls.linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW); });
#ifdef AT_EMPTY_PATH
      if (result != 0 && errno == ENOENT)
        result = uninterrupted([&] { return calls.linkat(fd_, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH); });
#endif
      return result == 0;
    });
  }

  // False with errno set when the system reports a failure, which on some
  // file systems is the first news of a write that did not reach the disk.
  bool close() {
    const int result = systemCalls().close(std::exchange(fd_, -1));
    // After an interrupted close the descriptor is gone all the same.
    return result == 0 || errno == EINTR;
  }

  fs::path folder_;
  std::string targetName_;
  int fd_ = -1;
  std::string name_;
};

}  // namespace

Failure replaceResolved(const fs::path& target, const ContentSource& content) {
  const SystemCalls& calls = systemCalls();
  const std::string targetName = target.string();
  struct stat old {};
  const bool exists = uninterrupted([&] { return calls.status(targetName.c_str(), &old); }) == 0;
  if (!exists && errno != ENOENT) return errnoFailure();
  if (exists) {
    if (S_ISDIR(old.st_mode)) return failureOf(Cause::IsFolder);
    if (!S_ISREG(old.st_mode)) return failureOf(Cause::NotARegularFile);
    // A file without any write permission is read-only even to a user whose
    // privileges would let the open below succeed.
    if ((old.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return failureOf(Cause::ReadOnlyFile);
    const int probe = uninterrupted([&] { return calls.open(targetName.c_str(), O_WRONLY | O_CLOEXEC, 0); });
    if (probe < 0) return errnoFailure();
    // Nothing was written through it, so its close has nothing to report.
    calls.close(probe);
  }

  TemporaryFile temp;
  if (!temp.create(target)) return errnoFailure();
  FileSink sink(temp.fd());
  if (Failure failure = content(sink)) return failure;
  if (sink.failure()) return sink.failure();
  if (uninterrupted([&] { return calls.fsync(temp.fd()); }) != 0) return errnoFailure();
  if (exists) {
    if (uninterrupted([&] { return calls.fchmod(temp.fd(), old.st_mode & 07777); }) != 0) return errnoFailure();
    // Only a privileged process may give the file away; otherwise it stays ours.
    if (uninterrupted([&] { return calls.fchown(temp.fd(), old.st_uid, old.st_gid); }) != 0 && errno != EPERM)
      return errnoFailure();
  }
  if (!temp.replace(targetName)) return errnoFailure();
  return {};
}

}  // namespace quorlc

#endif
