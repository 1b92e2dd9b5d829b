#include "cli/run_cli.h"

#include <quorlc/compiled_script.h>
#include <quorlc/header_report.h>
#include <quorlc/id_text.h>
#include <quorlc/known_script_ids.h>
#include <quorlc/listing_printer.h>

#include "cli/option_hint.h"
#include "cli/usage_text.h"
#include "platform/platform_files.h"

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
  // The new file is in place; only its surviving a crash is in doubt.
  if (!saved.warning.empty()) err << "error: " << script.path() << ": saved, but " << saved.warning << "\n";
  return saved.warning.empty();
}

// Writes the code listing as it is made, or as much of it as decodes before
// an instruction that runs past the end of the code: false in that case,
// after telling `err`. Ends early, as a success, once `out` fails: what
// follows would be dropped (a reader that went away).
bool printListing(const CompiledScript& script, std::ostream& out, std::ostream& err) {
  const ListingPrinter::StreamResult listing = ListingPrinter::stream(script, [&out](std::string_view piece) {
    out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
    return out.good();
  });
  if (!listing) err << "error: " << script.path() << ": " << listing.error << "\n";
  return static_cast<bool>(listing);
}

// The ways to ask for the usage in place of the file: the usual ones, and
// the one Windows programs know.
bool asksForHelp(const std::string& argument) { return argument == "--help" || argument == "-h" || argument == "/?"; }

}  // namespace

int runCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.empty()) {
    out << "nothing to do\n";
    err << "hint: quorlc-script --help shows how to use it\n";
    return 0;
  }

  const std::string& path = args.front();
  // A file that really has one of these names is still the script to load.
  if ((asksForHelp(path) || path == "--version") && !pathExists(path)) {
    out << (path == "--version" ? versionText() : usageText());
    return 0;
  }

  CompiledScript script(path);
  if (script.loadState() != LoadState::Loaded) err << "warning: " << path << ": " << script.loadFailure() << "\n";
  if (isOption(path) && !pathExists(path))
    err << "hint: the script's path comes first, then the options: quorlc-script FILE " << path << "\n";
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
    } else if (*option == "--listing") {
      if (!printListing(script, out, err)) status = 1;
    } else if (const KnownScriptId* entry = findKnownScriptId(*option)) {
      if (!applyKnownScriptId(script, *entry, err)) status = 1;
    } else {
      out << "parameter ignored: \"" << *option << "\"\n";
      if (const std::optional<std::string_view> meant = closeOption(*option)) err << "hint: did you mean " << *meant << "?\n";
    }
  }
  return status;
}

}  // namespace quorlc
