#ifndef _WIN32

#include "platform/posix/system_calls.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace quorlc {
namespace {

// Wrappers rather than the functions themselves: some are variadic, and some
// are inline wrappers whose address is not the system's.
constexpr SystemCalls kRealCalls{
    [](const char* path, struct stat* result) { return ::stat(path, result); },
    [](const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); },
    [](int fd, const void* bytes, std::size_t size) { return ::write(fd, bytes, size); },
    [](int fd) { return ::fsync(fd); },
    [](int fd, mode_t mode) { return ::fchmod(fd, mode); },
    [](int fd, uid_t owner, gid_t group) { return ::fchown(fd, owner, group); },
    [](int fd) { return ::close(fd); },
    [](int fromFolder, const char* from, int toFolder, const char* to, int flags) {
      return ::linkat(fromFolder, from, toFolder, to, flags);
    },
    [](const char* from, const char* to) { return std::rename(from, to); },
};

// Each thread sees its own override, so a test on one thread never changes
// what another thread's save does.
thread_local const SystemCalls* current = nullptr;

}  // namespace

const SystemCalls& realSystemCalls() { return kRealCalls; }

const SystemCalls& systemCalls() { return current != nullptr ? *current : kRealCalls; }

SystemCallsOverride::SystemCallsOverride(const SystemCalls& calls) : previous_(current) { current = &calls; }

SystemCallsOverride::~SystemCallsOverride() { current = previous_; }

}  // namespace quorlc

#endif
