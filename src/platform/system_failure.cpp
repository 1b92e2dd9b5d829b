#include "platform/system_failure.h"

#include <cerrno>
#include <cstring>

namespace quorlc {
namespace {

Cause causeOfErrno(int error) {
  switch (error) {
    case ENOENT:
      return Cause::NoSuchFile;
    case EISDIR:
      return Cause::IsFolder;
    case EACCES:
    case EPERM:
      return Cause::NoPermission;
    case EROFS:
      return Cause::ReadOnlyFileSystem;
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
      return Cause::NoSpace;
    case EBUSY:
    case ETXTBSY:
      return Cause::InUse;
    case ENAMETOOLONG:
      return Cause::NameTooLong;
    default:
      return Cause::System;
  }
}

}  // namespace

Failure errnoFailure(int error) {
  const Cause cause = causeOfErrno(error);
  if (cause != Cause::System) return failureOf(cause);
  return {cause, std::strerror(error)};
}

Failure errorCodeFailure(const std::error_code& error) {
  const std::error_condition condition = error.default_error_condition();
  if (condition.category() == std::generic_category()) {
    Failure failure = errnoFailure(condition.value());
    if (failure.cause == Cause::System) failure.text = error.message();
    return failure;
  }
  return {Cause::System, error.message()};
}

Failure cannotRead(Failure failure) {
  if (failure.cause == Cause::NoSuchFile || failure.cause == Cause::IsFolder ||
      failure.cause == Cause::NotARegularFile)
    return failure;
  failure.text = "cannot be read: " + failure.text;
  return failure;
}

}  // namespace quorlc
