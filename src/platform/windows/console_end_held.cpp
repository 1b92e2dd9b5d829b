#ifdef _WIN32

#include "platform/windows/console_end_held.h"

#include <mutex>

#include "platform/windows/windows_headers.h"

namespace quorlc {
namespace {

std::mutex& swapping() {
  static std::mutex held;
  return held;
}

// Runs on a thread of its own when the console ends the process: waits for
// any swap in progress, then passes the event on to the next handler (the
// system's own ends the process).
BOOL WINAPI waitForSwap(DWORD) {
  const std::lock_guard<std::mutex> wait(swapping());
  return FALSE;
}

}  // namespace

ConsoleEndHeld::ConsoleEndHeld() {
  // Once per process: the handler stays, and costs nothing between saves.
  static const bool installed = SetConsoleCtrlHandler(&waitForSwap, TRUE) != 0;
  static_cast<void>(installed);
  swapping().lock();
}

ConsoleEndHeld::~ConsoleEndHeld() { swapping().unlock(); }

}  // namespace quorlc

#endif
