#pragma once

#include <cstdint>
#include <ostream>
#include <string>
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
  // With --listing: `quorlc-script FILE --listing` into /dev/null, and a
  // general disassembler on the fixture's code alone (codePath, empty when
  // there is none or no disassembler).
  Samples listing;
  std::uint64_t listingPeakKiB = 0;
  bool listingTimedOut = false;
  int listingExitStatus = 0;
  std::string codePath;
  Samples disassembler;
  std::uint64_t disassemblerPeakKiB = 0;
  bool disassemblerTimedOut = false;

  // File size + twice the decompressed body: the peak the tool may reach.
  std::uint64_t memoryBound() const { return fileSize + 2 * fixture.bodySize; }
  // The body + 64 MiB: the peak a save may reach.
  std::uint64_t saveMemoryBound() const { return fixture.bodySize + (std::uint64_t{64} << 20); }
  double minRatio() const { return tool.min() / minimal.min(); }
  double medianRatio() const { return tool.median() / minimal.median(); }
};

// Bytes in MiB with one decimal.
std::string mib(std::uint64_t bytes);
// "min / median" of the samples in ms, "> T (killed)" for a run that timed
// out, "-" when there are none.
std::string msPair(const Samples& samples, bool timedOut, double timeoutSeconds);

// The table of all measurements and the table of the saves, then one verdict
// line per target whose fixtures were measured. `timeoutSeconds` is what a timed-out run was given.
void printProcessReport(const std::vector<ProcessMeasurement>& rows, double timeoutSeconds, std::ostream& out);

}  // namespace quorlc::bench
