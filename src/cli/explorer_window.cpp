#include "cli/explorer_window.h"

#include "cli/own_window.h"

namespace quorlc {

ExplorerWindow::ExplorerWindow(bool withoutFile) : pause_(consoleOpenedForThisProgram()), withoutFile_(withoutFile) {}

ExplorerWindow::~ExplorerWindow() {
  if (pause_) holdConsoleWindow(withoutFile_);
}

}  // namespace quorlc
