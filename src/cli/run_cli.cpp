#include "cli/run_cli.h"

#include "cli/header_report.h"
#include "identity/id_text.h"
#include "identity/known_script_ids.h"
#include "script/compiled_script.h"

namespace quorlc {
namespace {

// Gives the script the entry's identity and saves it to the path it was loaded
// from. False when refused or not saved, after telling `err` why.
bool applyKnownScriptId(CompiledScript& script, const KnownScriptId& entry, std::ostream& err) {
  // Saving a partly read script would replace the file with what little was read.
  if (script.loadState() != LoadState::Loaded) {
    err << "error: " << script.path() << ": not a complete compiled script; identity not changed\n";
    return false;
  }
  setScriptId(script, entry);
  const SaveResult saved = script.save(script.path());
  if (!saved) {
    err << "error: " << script.path() << ": cannot save: " << saved.reason << "\n";
    return false;
  }
  return true;
}

}  // namespace

int runCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.empty()) {
    out << "nothing to do\n";
    return 0;
  }

  CompiledScript script(args.front());
  if (args.size() == 1) {
    printHeaderReport(script, out);
    return 0;
  }

  int status = 0;
  for (auto option = args.begin() + 1; option != args.end(); ++option) {
    // Both forms are empty exactly when the identity is not 16 bytes long.
    if (*option == "--id") {
      if (const std::string text = scriptIdText(script); !text.empty()) out << text << "\n";
    } else if (*option == "--hexid") {
      if (const std::string text = scriptIdHex(script); !text.empty()) out << text << "\n";
    } else if (const KnownScriptId* entry = findKnownScriptId(*option)) {
      if (!applyKnownScriptId(script, *entry, err)) status = 1;
    } else {
      out << "parameter ignored: \"" << *option << "\"\n";
    }
  }
  return status;
}

}  // namespace quorlc
