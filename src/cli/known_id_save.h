#pragma once

#include <functional>
#include <ostream>

#include <quorlc/compiled_script.h>
#include <quorlc/known_script_ids.h>

namespace quorlc {

// Writes the script to the path it was loaded from; by default
// CompiledScript::save, and in the dialogue that save with a progress line.
using SaveCall = std::function<SaveResult(const CompiledScript& script)>;

// Gives the script the entry's identity and saves it to the path it was loaded
// from, as a setting option does. False when refused (the script did not load
// whole) or not saved whole, after one line on `err` that says why.
bool saveKnownScriptId(CompiledScript& script, const KnownScriptId& entry, std::ostream& err,
                       const SaveCall& save = {});

}  // namespace quorlc
