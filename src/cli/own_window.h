#pragma once

namespace quorlc {

// What ExplorerWindow asks of the system, each system's in its own folder.

// True when the console window was opened for this program alone.
bool consoleOpenedForThisProgram();

// Asks the user to press Enter and waits for it; `withoutFile` first says how
// to give the program a script.
void holdConsoleWindow(bool withoutFile);

}  // namespace quorlc
