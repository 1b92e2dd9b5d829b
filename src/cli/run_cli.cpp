#include "cli/run_cli.h"

#include <quorlc/compiled_script.h>
#include <quorlc/header_report.h>
#include <quorlc/id_text.h>
#include <quorlc/known_script_ids.h>
#include <quorlc/listing_printer.h>

#include "cli/known_id_save.h"
#include "cli/option_hint.h"
#include "cli/plain_sentence.h"
#include "cli/several_files_hint.h"
#include "cli/usage_text.h"
#include "platform/platform_files.h"
#include "report/json_report.h"

namespace quorlc {
namespace {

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

constexpr std::string_view kHelpHint = "hint: quorlc-script --help shows how to use it\n";
constexpr std::string_view kHelpFirstHint = "hint: for help, run quorlc-script --help\n";

// A first argument that names no file but looks meant as an option.
void hintAtFirstArgument(const std::string& path, bool alone, std::ostream& err) {
  if (pathExists(path)) return;
  if (isOption(path)) {
    err << "hint: the script's path comes first, then the options: quorlc-script FILE " << path << "\n";
  } else if (alone && looksLikeHelpRequest(path)) {
    err << kHelpHint;
  } else if (path.starts_with('-')) {
    if (const std::optional<std::string_view> meant = closeFirstOption(path)) {
      err << "hint: did you mean " << *meant << "?";
      if (isOption(*meant)) err << " The script's path comes first, then the options: quorlc-script FILE " << *meant;
      err << "\n";
    }
  }
}

}  // namespace

int runCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, const PathAloneSteps& steps) {
  if (args.empty()) {
    out << "nothing to do\n";
    err << kHelpHint;
    return 0;
  }

  const std::string& path = args.front();
  // A file that really has one of these names is still the script to load.
  if ((asksForHelp(path) || path == "--version") && !pathExists(path)) {
    out << (path == "--version" ? versionText() : usageText());
    return 0;
  }

  CompiledScript script(path);
  if (args.size() == 1 && steps.loaded) steps.loaded(script);
  if (script.loadState() != LoadState::Loaded) err << "warning: " << path << ": " << loadWarning(script) << "\n";
  hintAtFirstArgument(path, args.size() == 1, err);
  if (args.size() == 1) {
    printHeaderReport(script, out);
    return steps.reported && !steps.reported(script) ? 1 : 0;
  }

  int status = 0;
  // Other files, as a shell's *.qcs passes them, and the options to run on each.
  bool moreFiles = false;
  std::vector<std::string_view> options;
  for (auto option = args.begin() + 1; option != args.end(); ++option) {
    // Both forms are empty exactly when the identity is not 16 bytes long.
    if (*option == "--id") {
      if (const std::string text = scriptIdText(script); !text.empty()) out << text << "\n";
    } else if (*option == "--hexid") {
      if (const std::string text = scriptIdHex(script); !text.empty()) out << text << "\n";
    } else if (*option == "--json") {
      printJsonReport(script, out);
    } else if (*option == "--role") {
      if (const std::string_view role = scriptRole(script); !role.empty()) out << role << "\n";
    } else if (*option == "--listing") {
      if (!printListing(script, out, err)) status = 1;
    } else if (const KnownScriptId* entry = findKnownScriptId(*option)) {
      if (!saveKnownScriptId(script, *entry, err)) status = 1;
    } else {
      out << "parameter ignored: \"" << *option << "\"\n";
      if (pathExists(*option))
        moreFiles = true;
      else if (asksForHelp(*option))
        err << kHelpFirstHint;
      else if (const std::optional<std::string_view> meant = closeOption(*option))
        err << "hint: did you mean " << *meant << "?\n";
      continue;
    }
    options.push_back(*option);
  }
  if (moreFiles && pathExists(path)) err << severalFilesHint(options);
  return status;
}

}  // namespace quorlc
