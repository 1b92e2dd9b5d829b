#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quorlc::bench {

// One run of a program as a whole process, from fork to its reaping.
struct ProcessRun {
  bool started = false;
  bool timedOut = false;     // killed when the time ran out
  int exitStatus = -1;       // -1 when it did not exit by itself
  double ms = 0;             // wall time from before fork to after the child was reaped
  std::uint64_t peakKiB = 0; // the child's peak resident size (ru_maxrss)
};

// Runs `argv` (argv[0] is the program's path) with its output thrown away and
// waits for it, killing it after `timeoutSeconds`.
ProcessRun runProcess(const std::vector<std::string>& argv, double timeoutSeconds);

}  // namespace quorlc::bench
