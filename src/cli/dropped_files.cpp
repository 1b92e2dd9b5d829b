/*
 * Calls runCli once per dropped file, with one callback that prints a plain sentence after loading
 * and one that offers a role and records the outcome. A failing file sets the exit status to 1 but
 * does not stop the rest. runInOwnWindow chooses between this and the ordinary command line.
 */
#include "cli/dropped_files.h"

#include <algorithm>

#include "cli/drop_summary.h"
#include "cli/plain_sentence.h"
#include "cli/run_cli.h"
#include "platform/platform_files.h"

namespace quorlc {

bool areDroppedFiles(const std::vector<std::string>& args) {
  // A single argument counts without a check that it exists, so a lone option comes this way too.
  return args.size() == 1 || (!args.empty() && std::all_of(args.begin(), args.end(), pathExists));
}

int runDroppedFiles(const std::vector<std::string>& files, std::istream& in, std::ostream& out, std::ostream& err,
                    const DialogueConsole& console) {
  PathAloneSteps steps;
  steps.loaded = [&out](const CompiledScript& script) {
    if (const std::string_view sentence = plainSentence(script); !sentence.empty()) out << sentence << "\n";
  };
  std::vector<DroppedFileResult> results;
  steps.reported = [&](CompiledScript& script) {
    const RoleAnswer answer = offerRole(script, in, out, err, console);
    results.push_back(droppedFileResult(script, answer));
    return answer != RoleAnswer::NotSaved;
  };
  int status = 0;
  for (auto file = files.begin(); file != files.end(); ++file) {
    if (file != files.begin()) out << "\n";
    if (runCli({*file}, out, err, steps) != 0) status = 1;
  }
  // Counts recorded outcomes, not files: a file whose `reported` step did not run has no row.
  if (results.size() > 1) printDropSummary(results, out);
  return status;
}

int runInOwnWindow(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err,
                   const DialogueConsole& console) {
  if (args.empty()) {
    out << "nothing to do\n";
    return 0;
  }
  return areDroppedFiles(args) ? runDroppedFiles(args, in, out, err, console) : runCli(args, out, err);
}

}  // namespace quorlc
