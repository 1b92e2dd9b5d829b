#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "fixture_manifest.h"
#include "process_memory.h"
#include "sample_stats.h"

namespace quorlc::bench {

// The targets.
constexpr double kMaxLoaderRatio = 1.3;      // loader / baseline on the largest script without junk
// Largest / smallest time per MiB of junk added from one junk fixture to the
// next: 1 when the time grows linearly, 2 when it grows with the square of the
// junk, since each junk size doubles the last.
constexpr double kMaxJunkSlopeSpread = 1.5;
constexpr std::uint64_t kBodyCopies = 3;     // peak growth under file size + 3 x body size

// Everything measured on one fixture.
struct Measurement {
  FixtureInfo fixture;
  std::string path;
  std::uint64_t fileSize = 0;
  Samples baseline;
  Samples loader;
  std::optional<PeakReport> baselinePeak;
  std::optional<PeakReport> loaderPeak;

  std::uint64_t memoryBound() const { return fileSize + kBodyCopies * fixture.bodySize; }
  double minRatio() const { return loader.min() / baseline.min(); }
  double medianRatio() const { return loader.median() / baseline.median(); }
};

// The table of all measurements, then one verdict line per target. Every
// measurement must hold both peaks.
void printReport(const std::vector<Measurement>& rows, std::ostream& out);

}  // namespace quorlc::bench
