#include "cli/known_id_save.h"

namespace quorlc {

bool saveKnownScriptId(CompiledScript& script, const KnownScriptId& entry, std::ostream& err, const SaveCall& save) {
  // Saving a partly read script would replace the file with what little was read.
  if (script.loadState() != LoadState::Loaded) {
    err << "error: " << script.path() << ": not a complete compiled script; identity not changed: "
        << script.loadFailure() << "\n";
    return false;
  }
  setScriptId(script, entry);
  const SaveResult saved = save ? save(script) : script.save(script.path());
  if (!saved) {
    err << "error: " << script.path() << ": cannot save: " << saved.reason << "\n";
    return false;
  }
  // The new file is in place; only its surviving a crash is in doubt.
  if (!saved.warning.empty()) err << "error: " << script.path() << ": saved, but " << saved.warning << "\n";
  return saved.warning.empty();
}

}  // namespace quorlc
