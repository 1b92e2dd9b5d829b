#pragma once

#ifdef _WIN32

#include <string>

#include <quorlc/failure.h>

namespace quorlc {

// The system's own short text for a Windows error code, in UTF-8 and without
// the closing full stop and line break, or "error N" when it has none.
std::string windowsErrorText(unsigned long code);

// The failure that the Windows error `code` stands for: the cause that the
// same error has on every system, with its text from the one table, or
// Cause::System with the system's own text (windowsErrorText).
Failure windowsFailure(unsigned long code);

}  // namespace quorlc

#endif
