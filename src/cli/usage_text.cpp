/*
 * Builds the texts of --help and --version as whole strings. One helper lays out the option lines
 * of the help in two columns. The role options are taken from the table of known script ids, so an
 * entry there that has an option gets its line without a change here.
 */
#include "cli/usage_text.h"

#include <cstddef>
#include <string_view>

#include <quorlc/known_script_ids.h>

namespace quorlc {
namespace {

// Option names are padded to one column so the descriptions line up.
constexpr std::size_t kOptionColumn = 30;

std::string optionLine(std::string_view option, std::string_view description) {
  std::string line = "  ";
  line += option;
  // The description starts after 32 characters, the indent of two included: --id has 4 and gets 26
  // spaces. A name of 30 characters or more still gets one space, and the subtraction never goes
  // below zero.
  line.append(option.size() < kOptionColumn ? kOptionColumn - option.size() : 1, ' ');
  line += description;
  line += '\n';
  return line;
}

}  // namespace

std::string usageText() {
  std::string text =
      "usage: quorlc-script FILE [OPTION]...\n"
      "       quorlc-script --help | -h | /? | --version\n"
      "\n"
      "FILE alone prints its header report. Otherwise each OPTION runs in the order given:\n";
  text += optionLine("--id", "print the identity, grouped");
  text += optionLine("--hexid", "print the identity as 32 hexadecimal digits");
  text += optionLine("--role", "print the role that the identity gives, or unknown");
  text += optionLine("--listing", "print the annotated listing of the code");
  text += optionLine("--json", "print the report, identity and role as one line of JSON");
  // Named by role, as modders think of scripts; --id shows the identity set.
  text += "Each of these gives the script the identity of a role and saves the file:\n";
  for (const KnownScriptId& entry : kKnownScriptIds) {
    // An entry without an option cannot be chosen on the command line, so it gets no line.
    if (entry.option) text += optionLine(*entry.option, entry.role);
  }
  text +=
      "\n"
      "In place of FILE, when no file has that name:\n";
  text += optionLine("--help, -h, /?", "print this text");
  text += optionLine("--version", "print the version");
  return text;
}

std::string versionText() { return std::string("quorlc-script ") + QUORLC_VERSION + "\n"; }

}  // namespace quorlc
