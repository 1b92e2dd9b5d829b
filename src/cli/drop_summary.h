#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <quorlc/compiled_script.h>

#include "cli/role_dialogue.h"

namespace quorlc {

// One dropped file, as the summary names it: its name and what happened to it.
struct DroppedFileResult {
  std::string name;
  std::string what;
};

// What happened to a dropped script, in a few words: "now AI harvester",
// "not changed", "not saved: see the error above", or for a script that did
// not load whole, "could not be read", "not a compiled QuorlC script" or
// "damaged: not changed".
DroppedFileResult droppedFileResult(const CompiledScript& script, RoleAnswer answer);

// After the last of several dropped files, whose reports have scrolled out
// of the window: one line per file, in the order dropped, with the names in
// a column.
void printDropSummary(const std::vector<DroppedFileResult>& results, std::ostream& out);

}  // namespace quorlc
