#pragma once

#ifdef _WIN32

#include <string>

namespace quorlc {

// The system's own short text for a Windows error code, in UTF-8 and without
// the closing full stop and line break, or "error N" when it has none.
std::string windowsErrorText(unsigned long code);

}  // namespace quorlc

#endif
