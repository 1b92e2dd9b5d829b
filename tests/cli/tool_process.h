#pragma once

// Runs the built quorlc-script executable as a user would, with its standard
// output and standard error captured to files.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "support/script_fixture.h"

namespace quorlc::testing {

struct ToolRun {
  int exitStatus = -1;  // -1 when the process did not exit normally
  int signal = 0;       // the signal that ended it, if one did (never on Windows)
  std::string out;
  std::string err;
};

// Resource limits applied to the tool's process alone. Only POSIX systems
// have them: a run that asks for one on Windows fails the test.
struct ToolLimits {
  std::optional<std::uint64_t> fileSize{};
  std::optional<std::uint64_t> addressSpace{};
};

// Where the tool's standard output goes. Only POSIX systems have the others:
// a run that asks for one on Windows fails the test.
enum class ToolOutput {
  Captured,    // into ToolRun::out
  DeviceFull,  // /dev/full, where every write fails with ENOSPC
  ClosedPipe,  // a pipe whose reading end is closed before the tool starts
};

// Runs the tool with `args` after the program name, with standard input from
// the null device. On POSIX systems SIGXFSZ and SIGPIPE are at their default
// actions, so the tool has to ignore them itself.
ToolRun runTool(const std::vector<std::string>& args, const ToolLimits& limits = {},
                ToolOutput output = ToolOutput::Captured);

}  // namespace quorlc::testing
