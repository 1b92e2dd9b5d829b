#include "cli/dropped_files.h"

#include <algorithm>

#include "cli/role_dialogue.h"
#include "cli/run_cli.h"
#include "platform/platform_files.h"

namespace quorlc {

bool areDroppedFiles(const std::vector<std::string>& args) {
  return args.size() == 1 || (!args.empty() && std::all_of(args.begin(), args.end(), pathExists));
}

int runDroppedFiles(const std::vector<std::string>& files, std::istream& in, std::ostream& out, std::ostream& err) {
  const AfterReport offer = [&](CompiledScript& script) { return offerRole(script, in, out, err); };
  int status = 0;
  for (auto file = files.begin(); file != files.end(); ++file) {
    if (file != files.begin()) out << "\n";
    if (runCli({*file}, out, err, offer) != 0) status = 1;
  }
  return status;
}

}  // namespace quorlc
