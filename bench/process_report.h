#pragma once

#include <cstdint>
#include <ostream>
#include <vector>

#include "fixture_manifest.h"
#include "sample_stats.h"

namespace quorlc::bench {

// Everything measured on one fixture as whole processes: the tool reporting
// on the file, and the minimal program inflating its two streams.
struct ProcessMeasurement {
  FixtureInfo fixture;
  std::string path;
  std::uint64_t fileSize = 0;
  Samples tool;
  Samples minimal;
  std::uint64_t toolPeakKiB = 0;  // the largest of all runs
  std::uint64_t minimalPeakKiB = 0;
  bool toolTimedOut = false;
  int toolExitStatus = 0;  // of the last run

  // File size + twice the decompressed body: the peak the tool may reach.
  std::uint64_t memoryBound() const { return fileSize + 2 * fixture.bodySize; }
  double minRatio() const { return tool.min() / minimal.min(); }
  double medianRatio() const { return tool.median() / minimal.median(); }
};

// The table of all measurements, then one verdict line per target whose
// fixtures were measured. `timeoutSeconds` is what a timed-out run was given.
void printProcessReport(const std::vector<ProcessMeasurement>& rows, double timeoutSeconds, std::ostream& out);

}  // namespace quorlc::bench
