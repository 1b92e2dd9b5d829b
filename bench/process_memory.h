#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorlc::bench {

// The resident memory of one process around one task: before it started, and
// the peak up to its end.
struct PeakReport {
  std::uint64_t beforeKiB = 0;
  std::uint64_t peakKiB = 0;
  bool peakWasReset = false;  // false: the peak may include what the process used before the task

  std::uint64_t growthBytes() const { return peakKiB > beforeKiB ? (peakKiB - beforeKiB) * 1024 : 0; }
};

// A field of /proc/self/status that is counted in KiB, such as "VmRSS" or
// "VmHWM"; nullopt when it cannot be read.
std::optional<std::uint64_t> statusKiB(std::string_view field);

// Sets this process's peak resident size back to its current size; false
// where the kernel does not allow it.
bool resetPeakMemory();

// The one-line form in which a child process hands its report to the parent.
std::string formatPeakReport(const PeakReport& report);
std::optional<PeakReport> parsePeakReport(std::string_view text);

// Runs this program again in a fresh process with `args` and reads the report
// that it prints on its standard output; nullopt when it cannot be started,
// fails or prints no report.
std::optional<PeakReport> peakInChild(const std::vector<std::string>& args);

}  // namespace quorlc::bench
