/*
 * Joins this system's loop around the options, each with its own leading blank: --id and --role
 * give "\"$f\" --id --role; done" on POSIX.
 */
#include "cli/several_files_hint.h"

#include "cli/shell_loop.h"

namespace quorlc {

std::string severalFilesHint(const std::vector<std::string_view>& options) {
  std::string hint = "hint: quorlc-script reads one script per run; for several, use a loop: ";
  hint += kShellLoop.before;
  for (const std::string_view option : options) (hint += ' ') += option;
  hint += kShellLoop.after;
  hint += '\n';
  return hint;
}

}  // namespace quorlc
