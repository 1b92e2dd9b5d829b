/*
 * Tests the load state and the flag first, and builds the message from path and load failure only
 * when refusing.
 */
#include "capi/save_refusal.h"

#include <quorlc/quorlc.h>

namespace quorlc {

std::string saveRefusal(const CompiledScript& script, unsigned flags) {
  if (script.loadState() == LoadState::Loaded || (flags & QUORLC_SAVE_AS_READ) != 0) return {};
  return script.path() + ": not a complete compiled script (" + script.loadFailure() +
         "); not saved unless asked to write what was read";
}

}  // namespace quorlc
