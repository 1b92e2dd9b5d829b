#pragma once

#include <cstdint>
#include <ostream>
#include <vector>

#include "fixture_manifest.h"
#include "sample_stats.h"

namespace quorlc::bench {

// Everything measured on one fixture as whole processes: the tool reporting
// on the file, the minimal program inflating its two streams, and the tool
// saving a copy of the file with another identity.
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
  // `quorlc-script COPY --settankid` on a fresh copy of the file: a load and a save.
  std::string savePath;
  Samples save;
  std::uint64_t savePeakKiB = 0;
  bool saveTimedOut = false;
  int saveExitStatus = 0;

  // File size + twice the decompressed body: the peak the tool may reach.
  std::uint64_t memoryBound() const { return fileSize + 2 * fixture.bodySize; }
  // The body + 64 MiB: the peak a save may reach.
  std::uint64_t saveMemoryBound() const { return fixture.bodySize + (std::uint64_t{64} << 20); }
  double minRatio() const { return tool.min() / minimal.min(); }
  double medianRatio() const { return tool.median() / minimal.median(); }
};

// The table of all measurements and the table of the saves, then one verdict
// line per target whose fixtures were measured. `timeoutSeconds` is what a timed-out run was given.
void printProcessReport(const std::vector<ProcessMeasurement>& rows, double timeoutSeconds, std::ostream& out);

}  // namespace quorlc::bench
