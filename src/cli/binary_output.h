#pragma once

namespace quorlc {

// Puts standard output and standard error in binary mode where the C runtime
// would otherwise turn each "\n" into "\r\n" (Windows), so the tool writes the
// same bytes on every system. Does nothing elsewhere.
void useBinaryStandardOutput();

}  // namespace quorlc
