#include "cli/explorer_window.h"

#ifdef _WIN32
#include <array>
#include <string_view>

#include "cli/pause_decision.h"
#include "cli/windows_console.h"
#include "platform/windows/windows_headers.h"
#endif

namespace quorlc {
namespace {

#ifdef _WIN32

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

constexpr std::u16string_view kHowToUse =
    u"\n"
    u"To see a script's report, drag the script's file onto quorlc-script.exe.\n"
    u"To change its identity, run quorlc-script from cmd or PowerShell;\n"
    u"quorlc-script --help lists the options.\n";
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

// Says how to use the tool when it got no file, asks for Enter and waits.
void holdWindow(bool withoutFile) {
  const HANDLE console = GetStdHandle(STD_ERROR_HANDLE);
  if (withoutFile) writeToConsole(console, kHowToUse);
  writeToConsole(console, kPressEnter);
  waitForEnter(GetStdHandle(STD_INPUT_HANDLE));
}

bool openedForThisProgram() { return shouldPauseBeforeClosing(consoleFacts()); }

#else

// Other systems leave a terminal open when a program ends.
bool openedForThisProgram() { return false; }

void holdWindow(bool) {}

#endif

}  // namespace

ExplorerWindow::ExplorerWindow(bool withoutFile) : pause_(openedForThisProgram()), withoutFile_(withoutFile) {}

ExplorerWindow::~ExplorerWindow() {
  if (pause_) holdWindow(withoutFile_);
}

}  // namespace quorlc
