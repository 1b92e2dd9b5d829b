#pragma once

#ifdef _WIN32

#include <string>

namespace quorlc {

// The system's own short text for a Windows error code, in UTF-8 and without
// the closing full stop and line break, or "error N" when it has none. A
// file that another program holds open (a sharing or lock violation) gets
// the tool's own words instead, with what to do about it.
std::string windowsErrorText(unsigned long code);

}  // namespace quorlc

#endif
