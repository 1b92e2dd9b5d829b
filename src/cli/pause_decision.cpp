/*
 * Decides from the given facts alone; 0 or 2 attached processes means no.
 */
#include "cli/pause_decision.h"

namespace quorlc {

bool shouldPauseBeforeClosing(const ConsoleFacts& facts) {
  return facts.attachedProcesses == 1 && facts.inputIsConsole && facts.outputIsConsole && facts.errorIsConsole;
}

}  // namespace quorlc
