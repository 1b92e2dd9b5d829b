#pragma once

#include <istream>

namespace quorlc {

// Makes std::cin, `in`, readable again after the user ended its input (Ctrl+Z
// and Enter on a Windows console, Ctrl+D on a terminal), so that the next
// question waits for an answer of its own instead of finding the end again.
void resumeStandardInput(std::istream& in);

}  // namespace quorlc
