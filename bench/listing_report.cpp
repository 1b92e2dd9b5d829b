/*
 * Prints a table with one row per measured fixture, then judges the listing against two limits.
 * The time limit compares minimum times on a single named fixture, while the memory limit compares
 * peaks on every row. Timed-out runs show as a dash in the ratios, and a listing that timed out
 * misses both limits. The verdicts are only text in the output; nothing is returned to the caller.
 */
#include "listing_report.h"

#include <iomanip>
#include <sstream>
#include <string>
#include <string_view>

namespace quorlc::bench {
namespace {

// Matched against the fixture's exact name; when no row has it, no time verdict is printed.
constexpr std::string_view kTimedFixture = "code-4m";
constexpr double kMaxListingRatio = 4;
constexpr std::uint64_t kMaxExtraPeak = std::uint64_t{16} << 20;

// Minimum of a over minimum of b, so 300 ms against 120 ms gives 2.50. The dash also covers sides
// without samples, whose minimum would mean nothing.
std::string ratio(const Samples& a, bool aTimedOut, const Samples& b) {
  if (aTimedOut || a.count() == 0 || b.count() == 0) return "-";
  std::ostringstream text;
  text << std::fixed << std::setprecision(2) << a.min() / b.min();
  return text.str();
}

const char* verdict(bool met) { return met ? "met" : "MISSED"; }

}  // namespace

void printListingReport(const std::vector<ProcessMeasurement>& rows, double timeoutSeconds, std::ostream& out) {
  out << std::left << std::setw(16) << "fixture" << std::right << std::setw(9) << "code MiB" << std::setw(22)
      << "report min/med ms" << std::setw(24) << "listing min/med ms" << std::setw(8) << "x rep" << std::setw(24)
      << "disasm min/med ms" << std::setw(8) << "x list" << std::setw(12) << "report peak" << std::setw(13)
      << "listing peak" << std::setw(12) << "disasm peak" << std::setw(6) << "exit" << '\n';
  for (const ProcessMeasurement& m : rows) {
    // Peaks are held in KiB and mib is given bytes, hence the factor 1024. The column widths must
    // match those of the heading above. A row without a code path shows a dash for the
    // disassembler's peak.
    out << std::left << std::setw(16) << m.fixture.name << std::right << std::setw(9) << mib(m.fixture.codeSize)
        << std::setw(22) << msPair(m.tool, m.toolTimedOut, timeoutSeconds) << std::setw(24)
        << msPair(m.listing, m.listingTimedOut, timeoutSeconds) << std::setw(8)
        << ratio(m.listing, m.listingTimedOut, m.tool) << std::setw(24)
        << msPair(m.disassembler, m.disassemblerTimedOut, timeoutSeconds) << std::setw(8)
        << ratio(m.disassembler, m.disassemblerTimedOut, m.listing) << std::setw(12) << mib(m.toolPeakKiB * 1024)
        << std::setw(13) << mib(m.listingPeakKiB * 1024) << std::setw(12)
        << (m.codePath.empty() ? "-" : mib(m.disassemblerPeakKiB * 1024)) << std::setw(6);
    // The width set at the end of the row applies to the next item written, so it pads either the
    // dash or the status. After a timeout the dash stands in for the exit status.
    if (m.listingTimedOut) {
      out << "-";
    } else {
      out << m.listingExitStatus;
    }
    out << '\n';
  }
  out << "(whole processes into /dev/null; the report is `quorlc-script FILE`, the listing `quorlc-script FILE\n"
         " --listing`, the disassembler objdump -D on the code alone; x rep = listing / report, x list =\n"
         " disassembler / listing, both of the minimum times; exit: the listing's status)\n";

  for (const ProcessMeasurement& m : rows) {
    // Tested before the minimum times are compared, so a timeout on either side gives MISSED, with
    // a dash as the ratio.
    const bool timed = !m.listingTimedOut && !m.toolTimedOut && m.listing.count() > 0;
    if (m.fixture.name == kTimedFixture) {
      out << m.fixture.name << ": listing / report " << ratio(m.listing, m.listingTimedOut, m.tool) << ", limit "
          << kMaxListingRatio << ": " << verdict(timed && m.listing.min() <= kMaxListingRatio * m.tool.min())
          << '\n';
    }
  }
  bool peaksMet = true;
  for (const ProcessMeasurement& m : rows) {
    const std::uint64_t report = m.toolPeakKiB * 1024;
    const std::uint64_t listing = m.listingPeakKiB * 1024;
    // Adding the allowance to the report's peak avoids unsigned wraparound when the listing used
    // less. With a report peak of 100 MiB, a listing peak of exactly 116 MiB still passes.
    if (m.listingTimedOut || listing > report + kMaxExtraPeak) {
      peaksMet = false;
      out << m.fixture.name << ": listing peak " << mib(listing) << " MiB, report peak " << mib(report)
          << " MiB: MISSED\n";
    }
  }
  // One verdict covers all rows; the lines above it name each fixture that missed.
  out << "listing peak within " << mib(kMaxExtraPeak) << " MiB of the report's on every fixture: "
      << verdict(peaksMet) << '\n';
}

}  // namespace quorlc::bench
