#include "cli/role_dialogue.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <iomanip>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include <quorlc/known_script_ids.h>

#include "cli/file_name.h"
#include "cli/known_id_save.h"
#include "cli/save_progress.h"
#include "platform/platform_files.h"

namespace quorlc {
namespace {

constexpr std::size_t kSettingCount = 25;
// Two columns keep the question within 25 rows, and the longest roles, each
// marked as the current one, within 80 columns.
constexpr std::size_t kListRows = (kSettingCount + 1) / 2;
constexpr std::size_t kColumnGap = 3;
using SettingEntries = std::array<const KnownScriptId*, kSettingCount>;

// The entries that a setting option selects, in the order of the options.
SettingEntries settingEntries() {
  SettingEntries entries{};
  std::size_t next = 0;
  for (const KnownScriptId& entry : kKnownScriptIds)
    if (entry.option && next < entries.size()) entries[next++] = &entry;
  return entries;
}

// One role of the list: its number, its name, and a mark on the current one.
std::string roleCell(std::size_t number, std::string_view role, std::string_view current) {
  std::ostringstream cell;
  cell << std::setw(4) << number << "  " << role;
  if (role == current) cell << "  (now)";
  return cell.str();
}

// The roles numbered down the first column, then down the second.
void printRoles(const SettingEntries& entries, std::string_view current, std::ostream& out) {
  std::array<std::string, kSettingCount> cells;
  for (std::size_t i = 0; i < entries.size(); ++i) cells[i] = roleCell(i + 1, entries[i]->role, current);
  std::size_t width = 0;
  for (std::size_t row = 0; row < kListRows; ++row) width = std::max(width, cells[row].size());
  for (std::size_t row = 0; row < kListRows; ++row) {
    out << cells[row];
    if (row + kListRows < cells.size())
      out << std::string(width + kColumnGap - cells[row].size(), ' ') << cells[row + kListRows];
    out << "\n";
  }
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

// Saves the chosen role with a progress line for a long save, and advice
// for the one refusal that the user can lift in Explorer.
RoleAnswer saveChosen(CompiledScript& script, const KnownScriptId& chosen, std::ostream& out, std::ostream& err,
                      const DialogueConsole& console) {
  SaveResult result;
  const SaveCall save = [&](const CompiledScript& saving) {
    const std::optional<std::int32_t> size = statFileSize(saving.path());
    const SaveProgress progress(out, console.progressDelay,
                                size ? std::optional<std::uintmax_t>(static_cast<std::uintmax_t>(*size)) : std::nullopt,
                                console.progressTick);
    result = saving.save(saving.path());
    return result;
  };
  if (!saveKnownScriptId(script, chosen, err, save)) {
    if (result.cause == Cause::ReadOnlyFile)
      err << "To save it, untick \"Read-only\" in the file's Properties and drop it here again.\n";
    return RoleAnswer::NotSaved;
  }
  out << "Saved: the role is now " << chosen.role << ".\n";
  return RoleAnswer::Saved;
}

}  // namespace

RoleAnswer offerRole(CompiledScript& script, std::istream& in, std::ostream& out, std::ostream& err,
                     const DialogueConsole& console) {
  if (script.loadState() != LoadState::Loaded) return RoleAnswer::NotOffered;
  const SettingEntries entries = settingEntries();
  const std::string_view role = scriptRole(script);

  out << "\nTo give this script another role, type its number and press Enter:\n";
  printRoles(entries, role, out);
  out << "\nFile: " << fileName(script.path()) << "\n"
      << "Role: " << role << "\n"
      << "Number, or Enter alone to keep the role: " << std::flush;

  std::optional<std::size_t> number;
  std::string line;
  while (!number && std::getline(in, line) && !isBlank(line)) {
    number = chosenNumber(line, entries.size());
    if (!number) out << "Type a number from 1 to " << entries.size() << ", or press Enter alone: " << std::flush;
  }
  // An input that ended answers this question alone.
  if (!in.good()) console.resumeInput(in);
  if (number) return saveChosen(script, *entries[*number - 1], out, err, console);
  out << "The role was not changed.\n";
  return RoleAnswer::Kept;
}

}  // namespace quorlc
