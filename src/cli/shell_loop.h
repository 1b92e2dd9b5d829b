#pragma once

#include <string_view>

namespace quorlc {

// A loop that runs quorlc-script on every script of a folder, in the shell
// that users of this system type commands in: the text before the options
// and the text after them.
struct ShellLoop {
  std::string_view before;
  std::string_view after;
};
extern const ShellLoop kShellLoop;

}  // namespace quorlc
