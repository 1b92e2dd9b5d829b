#include "cli/own_window.h"

namespace quorlc {

// A terminal here stays open when a program ends: there is nothing to hold.
bool consoleOpenedForThisProgram() { return false; }

void holdConsoleWindow(bool) {}

}  // namespace quorlc
