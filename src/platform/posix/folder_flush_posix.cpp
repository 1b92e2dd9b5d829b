#ifndef _WIN32

#include <fcntl.h>

#include "platform/folder_flush.h"
#include "platform/posix/system_calls.h"

namespace quorlc {

std::string flushFolder(const std::filesystem::path& folder) {
  const SystemCalls& calls = systemCalls();
  const int dir = uninterrupted([&] { return calls.open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0); });
  if (dir < 0) return errnoFailure().text;
  std::string reason;
  // A file system that cannot flush a folder says EINVAL: there is nothing
  // more to be done there.
  if (uninterrupted([&] { return calls.fsync(dir); }) != 0 && errno != EINVAL) reason = errnoFailure().text;
  // Nothing was written through it, so its close has nothing to report.
  calls.close(dir);
  return reason;
}

}  // namespace quorlc

#endif
