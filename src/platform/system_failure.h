#pragma once

#include <string>
#include <system_error>

#include <quorlc/failure.h>

namespace quorlc {

// The failure that the C library's error number `error` stands for: a cause
// with its text from the one table, or Cause::System with the system's own
// text for an error no cause names.
Failure errnoFailure(int error);

// The same for an error of std::filesystem, by the error number it stands for.
Failure errorCodeFailure(const std::error_code& error);

// A failure to read a file, as the load reports it: the causes that say the
// path names no file to read stand alone ("no such file", "is a folder"),
// the others after "cannot be read: ".
Failure cannotRead(Failure failure);

}  // namespace quorlc
