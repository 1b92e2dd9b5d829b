#include "cli/role_dialogue.h"

#include <array>
#include <cstddef>
#include <iomanip>
#include <optional>
#include <string>
#include <string_view>

#include <quorlc/known_script_ids.h>

#include "cli/known_id_save.h"

namespace quorlc {
namespace {

constexpr std::size_t kSettingCount = 25;
using SettingEntries = std::array<const KnownScriptId*, kSettingCount>;

// The entries that a setting option selects, in the order of the options.
SettingEntries settingEntries() {
  SettingEntries entries{};
  std::size_t next = 0;
  for (const KnownScriptId& entry : kKnownScriptIds)
    if (entry.option && next < entries.size()) entries[next++] = &entry;
  return entries;
}

// The number typed, when the line is one from 1 to the count, with blanks
// (and the carriage return of a console line) around it allowed.
std::optional<std::size_t> chosenNumber(std::string_view line, std::size_t count) {
  const std::size_t first = line.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return std::nullopt;
  line = line.substr(first, line.find_last_not_of(" \t\r") - first + 1);
  // Three digits already pass every number on the list.
  if (line.size() > 3 || line.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
  const std::size_t number = std::stoul(std::string(line));
  if (number < 1 || number > count) return std::nullopt;
  return number;
}

bool isBlank(std::string_view line) { return line.find_first_not_of(" \t\r") == std::string_view::npos; }

}  // namespace

bool offerRole(CompiledScript& script, std::istream& in, std::ostream& out, std::ostream& err) {
  if (script.loadState() != LoadState::Loaded) return true;
  const SettingEntries entries = settingEntries();
  const std::string_view role = scriptRole(script);

  out << "\nRole: " << role << "\n"
      << "To give this script another role, type its number and press Enter:\n";
  for (std::size_t i = 0; i < entries.size(); ++i) {
    out << std::setw(4) << i + 1 << "  " << entries[i]->role;
    if (entries[i]->role == role) out << "  (now)";
    out << "\n";
  }
  out << "Number, or Enter alone to keep the role: " << std::flush;

  std::string line;
  while (std::getline(in, line)) {
    if (isBlank(line)) break;
    if (const std::optional<std::size_t> number = chosenNumber(line, entries.size())) {
      const KnownScriptId& chosen = *entries[*number - 1];
      if (!saveKnownScriptId(script, chosen, err)) return false;
      out << "Saved: the role is now " << chosen.role << ".\n";
      return true;
    }
    out << "Type a number from 1 to " << entries.size() << ", or press Enter alone: " << std::flush;
  }
  out << "The role was not changed.\n";
  return true;
}

}  // namespace quorlc
