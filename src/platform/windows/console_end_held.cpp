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

// The handler is there only while it is needed, so that none is left behind
// when the library is unloaded.
ConsoleEndHeld::ConsoleEndHeld() {
  SetConsoleCtrlHandler(&waitForSwap, TRUE);
  swapping().lock();
}

ConsoleEndHeld::~ConsoleEndHeld() {
  swapping().unlock();
  SetConsoleCtrlHandler(&waitForSwap, FALSE);
}

}  // namespace quorlc

#endif
