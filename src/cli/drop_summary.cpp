#include "cli/drop_summary.h"

#include <algorithm>
#include <cstddef>

#include <quorlc/known_script_ids.h>

#include "cli/file_name.h"
#include "cli/plain_sentence.h"

namespace quorlc {
namespace {

// Longer names keep two blanks before their result, so that a line with a
// long name does not push every other result to the window's edge.
constexpr std::size_t kWidestColumn = 32;
constexpr std::size_t kGap = 2;

}  // namespace

DroppedFileResult droppedFileResult(const CompiledScript& script, RoleAnswer answer) {
  DroppedFileResult result{std::string(fileName(script.path())), {}};
  switch (answer) {
    case RoleAnswer::NotOffered:
      result.what = std::string(plainLoadResult(script));
      break;
    case RoleAnswer::Kept:
      result.what = "not changed";
      break;
    case RoleAnswer::Saved:
      result.what = "now " + std::string(scriptRole(script));
      break;
    case RoleAnswer::NotSaved:
      result.what = "not saved: see the error above";
      break;
  }
  return result;
}

void printDropSummary(const std::vector<DroppedFileResult>& results, std::ostream& out) {
  std::size_t column = 0;
  for (const DroppedFileResult& result : results) column = std::max(column, std::min(result.name.size(), kWidestColumn));
  out << "\nWhat happened to each file:\n";
  for (const DroppedFileResult& result : results) {
    const std::size_t pad = result.name.size() < column ? column - result.name.size() : 0;
    out << "  " << result.name << std::string(pad + kGap, ' ') << result.what << "\n";
  }
}

}  // namespace quorlc
