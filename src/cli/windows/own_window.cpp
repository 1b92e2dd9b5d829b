#include "cli/own_window.h"

#include <array>
#include <string_view>

#include "cli/pause_decision.h"
#include "cli/windows/windows_console.h"
#include "platform/windows/windows_headers.h"

namespace quorlc {
namespace {

ConsoleFacts consoleFacts() {
  ConsoleFacts facts;
  // The count comes back even when the list does not fit.
  std::array<DWORD, 4> processes{};
  facts.attachedProcesses = GetConsoleProcessList(processes.data(), static_cast<DWORD>(processes.size()));
  facts.inputIsConsole = isConsole(GetStdHandle(STD_INPUT_HANDLE));
  facts.outputIsConsole = isConsole(GetStdHandle(STD_OUTPUT_HANDLE));
  facts.errorIsConsole = isConsole(GetStdHandle(STD_ERROR_HANDLE));
  return facts;
}

// Someone who double-clicks the program has no console to type options in:
// the drop is the way to everything the window offers.
constexpr std::u16string_view kHowToUse =
    u"\n"
    u"To see a script's report and give it another role, drag the script's file\n"
    u"onto quorlc-script.exe in Explorer.\n";
constexpr std::u16string_view kPressEnter = u"\nPress Enter to close this window.";

// Waits for a line from the console; keys pressed before the question do not count.
void waitForEnter(HANDLE input) {
  FlushConsoleInputBuffer(input);
  std::array<wchar_t, 64> keys{};
  DWORD read = 0;
  while (ReadConsoleW(input, keys.data(), static_cast<DWORD>(keys.size()), &read, nullptr) && read > 0) {
    for (DWORD i = 0; i < read; ++i)
      if (keys[i] == L'\r' || keys[i] == L'\n') return;
  }
}

}  // namespace

bool consoleOpenedForThisProgram() { return shouldPauseBeforeClosing(consoleFacts()); }

void holdConsoleWindow(bool withoutFile) {
  const HANDLE console = GetStdHandle(STD_ERROR_HANDLE);
  if (withoutFile) writeToConsole(console, kHowToUse);
  writeToConsole(console, kPressEnter);
  waitForEnter(GetStdHandle(STD_INPUT_HANDLE));
}

}  // namespace quorlc
