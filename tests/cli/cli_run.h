#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "cli/run_cli.h"

namespace quorlc::testing {

// What one run of the command line left: its exit status and both streams.
struct CliRun {
  int exitStatus = -1;
  std::string out;
  std::string err;
};

// Runs the command line in this process with `args` after the program name.
inline CliRun runCliInProcess(const std::vector<std::string>& args) {
  std::ostringstream out;
  std::ostringstream err;
  CliRun run;
  run.exitStatus = runCli(args, out, err);
  run.out = out.str();
  run.err = err.str();
  return run;
}

}  // namespace quorlc::testing
