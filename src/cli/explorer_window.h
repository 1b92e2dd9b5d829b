#pragma once

namespace quorlc {

// Keeps open, at the end of the run, a console window that Windows opened for
// this program alone (a script dropped on the program in Explorer, or a
// double-click), which would otherwise close before anyone could read it:
// one line asks the user to press Enter, and the program waits for it. Run
// from a shell, with a stream redirected, or on any other system, it does
// nothing. The exit status is not touched.
class ExplorerWindow {
 public:
  // `withoutFile`: the program got no argument, as on a double-click; the
  // window then also says how to give it a script.
  explicit ExplorerWindow(bool withoutFile);
  ExplorerWindow(const ExplorerWindow&) = delete;
  ExplorerWindow& operator=(const ExplorerWindow&) = delete;
  ~ExplorerWindow();

  // True when the window is this program's own and will be held open: the
  // case in which the user may be asked questions there.
  bool isOwnWindow() const { return pause_; }

 private:
  bool pause_ = false;
  bool withoutFile_ = false;
};

}  // namespace quorlc
