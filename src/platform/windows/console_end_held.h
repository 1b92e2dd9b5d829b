#pragma once

#ifdef _WIN32

namespace quorlc {

// While one lives, the end of the console (Ctrl+C, Ctrl+Break, a closed
// window, a logoff, a shutdown) waits for it to go before the process ends as
// it would have. It covers the few calls that swap a new file in: the file is
// no longer marked for deletion then, so an end among them would leave it.
// A kill is not held back; nothing can hold it.
class ConsoleEndHeld {
 public:
  ConsoleEndHeld();
  ConsoleEndHeld(const ConsoleEndHeld&) = delete;
  ConsoleEndHeld& operator=(const ConsoleEndHeld&) = delete;
  ~ConsoleEndHeld();
};

}  // namespace quorlc

#endif
