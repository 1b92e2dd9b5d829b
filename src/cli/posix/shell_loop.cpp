/*
 * Quoting $f keeps a file name with blanks one argument.
 */
#include "cli/shell_loop.h"

namespace quorlc {

const ShellLoop kShellLoop = {"for f in *.qcs; do quorlc-script \"$f\"", "; done"};

}  // namespace quorlc
