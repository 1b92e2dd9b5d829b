#pragma once

namespace quorlc {

// What the program can see of the console it runs in.
struct ConsoleFacts {
  unsigned long attachedProcesses = 0;  // processes sharing the console, this one included; 0 without one
  bool inputIsConsole = false;
  bool outputIsConsole = false;
  bool errorIsConsole = false;
};

// True when the console window was opened for this program alone, as Windows
// does when a file is dropped on the program in Explorer or the program is
// double-clicked, and all three standard streams are that console: the window
// closes when the program ends, so it should wait for the user first. Never
// true when a shell (cmd, PowerShell, a batch file) shares the console or a
// stream is redirected.
bool shouldPauseBeforeClosing(const ConsoleFacts& facts);

}  // namespace quorlc
