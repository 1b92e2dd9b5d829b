#pragma once

#ifndef _WIN32

#include <sys/stat.h>
#include <sys/types.h>

#include <cerrno>
#include <cstddef>

#include "platform/system_failure.h"

namespace quorlc {

// The system calls that replacing a file makes on POSIX systems, as a table
// that a test can swap for its own on one thread, to make any one of them fail
// (see SystemCallsOverride). Each behaves as the call of the same name.
struct SystemCalls {
  int (*status)(const char* path, struct stat* result);
  int (*open)(const char* path, int flags, mode_t mode);
  ssize_t (*write)(int fd, const void* bytes, std::size_t size);
  int (*fsync)(int fd);
  int (*fchmod)(int fd, mode_t mode);
  int (*fchown)(int fd, uid_t owner, gid_t group);
  int (*close)(int fd);
  int (*linkat)(int fromFolder, const char* from, int toFolder, const char* to, int flags);
  int (*rename)(const char* from, const char* to);
};

// The system's own calls.
const SystemCalls& realSystemCalls();

// The table in effect on the calling thread: the system's own unless a
// SystemCallsOverride is alive on it.
const SystemCalls& systemCalls();

// Puts `calls` in effect on the calling thread while it lives; the table in
// effect before comes back when it goes. For tests.
class SystemCallsOverride {
 public:
  explicit SystemCallsOverride(const SystemCalls& calls);
  SystemCallsOverride(const SystemCallsOverride&) = delete;
  SystemCallsOverride& operator=(const SystemCallsOverride&) = delete;
  ~SystemCallsOverride();

 private:
  const SystemCalls* previous_;
};

// Makes `call` again for as long as a signal interrupts it before it has
// done anything (a negative result with errno EINTR).
template <typename Call>
auto uninterrupted(Call call) {
  auto result = call();
  while (result < 0 && errno == EINTR) result = call();
  return result;
}

// The failure that errno stands for.
inline Failure errnoFailure() { return errnoFailure(errno); }

}  // namespace quorlc

#endif
