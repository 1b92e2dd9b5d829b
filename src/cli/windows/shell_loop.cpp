#include "cli/shell_loop.h"

namespace quorlc {

// cmd's loop, and the way without typing: a drop asks for a role for each
// file in turn.
const ShellLoop kShellLoop = {"for %f in (*.qcs) do quorlc-script \"%f\"", ", or drop the files on quorlc-script.exe"};

}  // namespace quorlc
