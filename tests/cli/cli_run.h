#pragma once

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "cli/run_cli.h"
#include "support/script_fixture.h"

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

// Makes a fresh folder the current one for the object's lifetime.
class InFreshFolder {
 public:
  InFreshFolder() : previous_(std::filesystem::current_path()) { std::filesystem::current_path(dir_.path()); }
  InFreshFolder(const InFreshFolder&) = delete;
  InFreshFolder& operator=(const InFreshFolder&) = delete;
  ~InFreshFolder() { std::filesystem::current_path(previous_); }

 private:
  TempDir dir_;
  std::filesystem::path previous_;
};

}  // namespace quorlc::testing
