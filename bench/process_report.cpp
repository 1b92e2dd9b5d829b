/*
 * Prints whole-process timings of the tool and the minimal program as two tables, one for reports
 * and one for saves, followed by verdicts on chosen fixtures. The judges find their fixtures by
 * name and pass over absent ones, so a run limited to some fixtures gets only the verdicts that
 * apply. A timeout replaces figures with a dash or a "killed" text in the tables and counts as
 * missed in the verdicts. The first table also leaves std::fixed set on the stream, which the
 * judges rely on.
 */
#include "process_report.h"

#include <array>
#include <iomanip>
#include <sstream>
#include <string_view>

namespace quorlc::bench {
namespace {

constexpr double kMiB = 1024.0 * 1024.0;

// The time of the tool over the minimal program's, and its peak memory under
// memoryBound(), on the large bodies.
struct RatioTarget {
  std::string_view fixture;
  double maxRatio;
};
// The names must equal those in the manifests exactly; after a rename on one side only, the
// verdict silently disappears.
constexpr auto kRatioTargets = std::to_array<RatioTarget>({
    {"code-64m", 1.2},
    {"bomb-256m", 1.5},
    {"bomb-1g", 1.5},
});

// The body search's time must grow about linearly with the junk it passes.
constexpr std::string_view kSmallJunk = "stored-junk-1m";
constexpr std::string_view kLargeJunk = "stored-junk-16m";
// The large fixture has 16 times the junk of the small one, so linear time gives a ratio of at
// most about 16, and 20 leaves some room for noise. Quadratic time would approach 256.
constexpr double kMaxJunkTimeRatio = 20;

// Returns the first match, so when two folders hold a fixture of the same name, the folder given
// first is judged. The pointer leads into rows and is null when the name is absent.
const ProcessMeasurement* find(const std::vector<ProcessMeasurement>& rows, std::string_view name) {
  for (const ProcessMeasurement& m : rows) {
    if (m.fixture.name == name) return &m;
  }
  return nullptr;
}

const char* verdict(bool met) { return met ? "met" : "MISSED"; }

void printTable(const std::vector<ProcessMeasurement>& rows, double timeoutSeconds, std::ostream& out) {
  out << std::left << std::setw(16) << "fixture" << std::right << std::setw(9) << "file MiB" << std::setw(9)
      << "body MiB" << std::setw(5) << "runs" << std::setw(24) << "tool min/med ms" << std::setw(22)
      << "minimal min/med ms" << std::setw(10) << "ratio min" << std::setw(10) << "ratio med" << std::setw(11)
      << "tool peak" << std::setw(10) << "min peak" << std::setw(9) << "bound" << std::setw(6) << "exit" << '\n';
  for (const ProcessMeasurement& m : rows) {
    out << std::left << std::setw(16) << m.fixture.name << std::right << std::setw(9) << mib(m.fileSize)
        << std::setw(9) << mib(m.fixture.bodySize) << std::setw(5) << m.tool.count() << std::setw(24)
        << msPair(m.tool, m.toolTimedOut, timeoutSeconds) << std::setw(22) << msPair(m.minimal, false, 0)
        << std::fixed << std::setprecision(3);
    // A killed run adds no sample, so the ratios would rest on earlier runs or on none at all.
    if (m.toolTimedOut) {
      out << std::setw(10) << "-" << std::setw(10) << "-";
    } else {
      out << std::setw(10) << m.minRatio() << std::setw(10) << m.medianRatio();
    }
    out << std::setw(11) << mib(m.toolPeakKiB * 1024) << std::setw(10) << mib(m.minimalPeakKiB * 1024)
        << std::setw(9) << mib(m.memoryBound()) << std::setw(6);
    // The width set just before applies to whichever of the two is printed. A killed run does not
    // update the exit status, which could still be that of an earlier round.
    if (m.toolTimedOut) {
      out << "-";
    } else {
      out << m.toolExitStatus;
    }
    out << '\n';
  }
  out << "(whole processes, start to exit; min / median of interleaved runs; peaks in MiB are the largest\n"
         " ru_maxrss of any run; bound = file + 2 x body; exit: the tool's exit status)\n";
}

void printSaves(const std::vector<ProcessMeasurement>& rows, double timeoutSeconds, std::ostream& out) {
  out << std::left << std::setw(16) << "fixture" << std::right << std::setw(9) << "body MiB" << std::setw(24)
      << "save min/med ms" << std::setw(13) << "report peak" << std::setw(11) << "save peak" << std::setw(12)
      << "save bound" << std::setw(6) << "exit" << '\n';
  for (const ProcessMeasurement& m : rows) {
    // The report's peak stands beside the save's, so the extra memory that saving takes can be
    // read off one row.
    out << std::left << std::setw(16) << m.fixture.name << std::right << std::setw(9) << mib(m.fixture.bodySize)
        << std::setw(24) << msPair(m.save, m.saveTimedOut, timeoutSeconds) << std::setw(13)
        << mib(m.toolPeakKiB * 1024) << std::setw(11) << mib(m.savePeakKiB * 1024) << std::setw(12)
        << mib(m.saveMemoryBound()) << std::setw(6);
    if (m.saveTimedOut) {
      out << "-";
    } else {
      out << m.saveExitStatus;
    }
    out << '\n';
  }
  out << "(quorlc-script COPY --settankid on a fresh copy each round, beside the report on the same file;\n"
         " save bound = body + 64 MiB; exit 1 is a refused save of a file that does not load whole)\n";
}

void judgeRatios(const std::vector<ProcessMeasurement>& rows, std::ostream& out) {
  for (const RatioTarget& target : kRatioTargets) {
    const ProcessMeasurement* m = find(rows, target.fixture);
    if (!m) continue;
    out << target.fixture << ": ";
    // Ends the line here, so a timeout gives neither a memory nor a save verdict for this fixture.
    if (m->toolTimedOut) {
      out << "timed out: MISSED\n";
      continue;
    }
    const std::uint64_t peak = m->toolPeakKiB * 1024;
    // Three separate verdicts share this line: time, peak memory and the save's peak. The medians
    // are shown but not judged. A save that timed out is missed whatever its peak, because it was
    // killed before its work was done.
    out << std::setprecision(3) << "tool / minimal " << m->minRatio() << " (medians " << m->medianRatio()
        << "), limit " << target.maxRatio << ": " << verdict(m->minRatio() <= target.maxRatio) << "; peak "
        << mib(peak) << " MiB, bound " << mib(m->memoryBound()) << " MiB: " << verdict(peak <= m->memoryBound())
        << "; save peak " << mib(m->savePeakKiB * 1024) << " MiB, bound " << mib(m->saveMemoryBound()) << " MiB: "
        << verdict(!m->saveTimedOut && m->savePeakKiB * 1024 <= m->saveMemoryBound()) << '\n';
  }
}

void judgeJunk(const std::vector<ProcessMeasurement>& rows, std::ostream& out) {
  const ProcessMeasurement* small = find(rows, kSmallJunk);
  const ProcessMeasurement* large = find(rows, kLargeJunk);
  // The ratio needs both fixtures, so leaving out either one drops the verdict.
  if (!small || !large) return;
  out << kLargeJunk << " / " << kSmallJunk << " time: ";
  if (small->toolTimedOut || large->toolTimedOut) {
    out << "timed out: MISSED\n";
    return;
  }
  // Compares the fastest runs: 5 ms for the small fixture and 80 ms for the large one give 16,
  // which is met. Both times include the start of the process, which pulls the ratio down when the
  // search itself is short.
  const double ratio = large->tool.min() / small->tool.min();
  out << std::setprecision(3) << ratio << " (medians " << large->tool.median() / small->tool.median() << "), limit "
      << kMaxJunkTimeRatio << ": " << verdict(ratio <= kMaxJunkTimeRatio) << '\n';
}

}  // namespace

// Rounds to one decimal, unlike the function of the same name local to load_report.cpp, which
// gives two. Its own stream keeps the table's format flags as they are.
std::string mib(std::uint64_t bytes) {
  std::ostringstream text;
  text << std::fixed << std::setprecision(1) << static_cast<double>(bytes) / kMiB;
  return text.str();
}

std::string msPair(const Samples& samples, bool timedOut, double timeoutSeconds) {
  std::ostringstream text;
  // Tested before the samples, so a timeout hides the times of earlier runs that did finish. A
  // limit of 60 s reads "> 60000 (killed)". Callers that pass false may give any timeout, as it is
  // not read.
  if (timedOut) {
    text << "> " << timeoutSeconds * 1000 << " (killed)";
  } else if (samples.count() == 0) {
    // Stands in for a side without a finished run, so that min and median are not asked of an
    // empty set.
    text << "-";
  } else {
    text << std::fixed << std::setprecision(1) << samples.min() << " / " << samples.median();
  }
  return text.str();
}

// The report table has to come before the judges, which set a precision but not std::fixed.
void printProcessReport(const std::vector<ProcessMeasurement>& rows, double timeoutSeconds, std::ostream& out) {
  printTable(rows, timeoutSeconds, out);
  out << '\n';
  printSaves(rows, timeoutSeconds, out);
  out << '\n';
  judgeRatios(rows, out);
  judgeJunk(rows, out);
}

}  // namespace quorlc::bench
