#include "cli/dropped_files.h"

#include <algorithm>

#include "cli/plain_sentence.h"
#include "cli/run_cli.h"
#include "platform/platform_files.h"

namespace quorlc {

bool areDroppedFiles(const std::vector<std::string>& args) {
  return args.size() == 1 || (!args.empty() && std::all_of(args.begin(), args.end(), pathExists));
}

int runDroppedFiles(const std::vector<std::string>& files, std::istream& in, std::ostream& out, std::ostream& err,
                    const DialogueConsole& console) {
  PathAloneSteps steps;
  steps.loaded = [&out](const CompiledScript& script) {
    if (const std::string_view sentence = plainSentence(script); !sentence.empty()) out << sentence << "\n";
  };
  steps.reported = [&](CompiledScript& script) { return offerRole(script, in, out, err, console); };
  int status = 0;
  for (auto file = files.begin(); file != files.end(); ++file) {
    if (file != files.begin()) out << "\n";
    if (runCli({*file}, out, err, steps) != 0) status = 1;
  }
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
