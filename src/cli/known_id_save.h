#pragma once

#include <ostream>

#include <quorlc/compiled_script.h>
#include <quorlc/known_script_ids.h>

namespace quorlc {

// Gives the script the entry's identity and saves it to the path it was loaded
// from, as a setting option does. False when refused (the script did not load
// whole) or not saved whole, after one line on `err` that says why.
bool saveKnownScriptId(CompiledScript& script, const KnownScriptId& entry, std::ostream& err);

}  // namespace quorlc
