/*
 * Turns a list of measurements into a table and then into verdicts against the limits in the
 * header. printReport runs the table first and the three judges after it, all reading the same
 * rows and writing to the same stream. That order matters: the table leaves std::fixed set on the
 * stream, and the judges set only the precision. The time judges print nothing when the rows lack
 * the fixtures they compare, while the memory verdict is printed for whatever rows there are.
 */
#include "load_report.h"

#include <algorithm>
#include <iomanip>
#include <sstream>

namespace quorlc::bench {
namespace {

constexpr double kMiB = 1024.0 * 1024.0;

// Formats in a stream of its own, so the precision and width set on the report's stream stay
// untouched. 1572864 bytes give "1.50".
std::string mib(std::uint64_t bytes) {
  std::ostringstream text;
  text << std::fixed << std::setprecision(2) << static_cast<double>(bytes) / kMiB;
  return text.str();
}

// Joins both figures into one string, so that a single setw pads the pair as one column.
std::string msPair(const Samples& samples) {
  std::ostringstream text;
  text << std::fixed << std::setprecision(2) << samples.min() << " / " << samples.median();
  return text.str();
}

// Dereferences both peaks of each row unchecked, so a row with an empty one must not get here.
void printTable(const std::vector<Measurement>& rows, std::ostream& out) {
  out << std::left << std::setw(10) << "fixture" << std::right << std::setw(9) << "file MiB" << std::setw(9)
      << "body MiB" << std::setw(5) << "runs" << std::setw(22) << "baseline min/med ms" << std::setw(22)
      << "loader min/med ms" << std::setw(12) << "ratio min" << std::setw(11) << "ratio med" << std::setw(16)
      << "base peak MiB" << std::setw(16) << "loader peak MiB" << std::setw(11) << "bound MiB" << '\n';
  for (const Measurement& m : rows) {
    // setw holds only for the next item, while left, right, fixed and the precision persist. The
    // name therefore switches to left and the numbers back to right on each row. The runs column
    // counts the loader's runs, not the baseline's.
    out << std::left << std::setw(10) << m.fixture.name << std::right << std::setw(9) << mib(m.fileSize)
        << std::setw(9) << mib(m.fixture.bodySize) << std::setw(5) << m.loader.count() << std::setw(22)
        << msPair(m.baseline) << std::setw(22) << msPair(m.loader) << std::fixed << std::setprecision(3)
        << std::setw(12) << m.minRatio() << std::setw(11) << m.medianRatio() << std::setw(16)
        << mib(m.baselinePeak->growthBytes()) << std::setw(16) << mib(m.loaderPeak->growthBytes()) << std::setw(11)
        << mib(m.memoryBound()) << '\n';
  }
  out << "(peak: growth of the resident size over the process's size before loading, in a fresh process;\n"
         " bound: file size + "
      << kBodyCopies << " x decompressed body size)\n";
}

const char* verdict(bool met) { return met ? "met" : "MISSED"; }

// The time targets are judged on the fastest run of each side, the figure
// least disturbed by other work on the machine; the medians are shown beside.
void judgeRatio(const std::vector<Measurement>& rows, std::ostream& out) {
  // Points into rows, and stays null when every fixture has junk, in which case there is nothing
  // to judge.
  const Measurement* largest = nullptr;
  for (const Measurement& m : rows) {
    // The strict comparison keeps the first of two fixtures with equal code size.
    if (m.fixture.junkSize == 0 && (!largest || m.fixture.codeSize > largest->fixture.codeSize)) largest = &m;
  }
  if (!largest) return;
  // With 12 ms for the loader and 10 ms for the baseline the ratio is 1.200, under the limit of
  // 1.3. A ratio equal to the limit still counts as met.
  out << std::setprecision(3) << "loader / baseline on " << largest->fixture.name << ": " << largest->minRatio()
      << " (medians " << largest->medianRatio() << "), limit " << kMaxLoaderRatio << ": "
      << verdict(largest->minRatio() <= kMaxLoaderRatio) << '\n';
}

// Linear growth: every step from one junk size to the next costs the same time
// per MiB of added junk.
void judgeJunkGrowth(const std::vector<Measurement>& rows, std::ostream& out) {
  std::vector<const Measurement*> junk;
  for (const Measurement& m : rows) {
    if (m.fixture.junkSize > 0) junk.push_back(&m);
  }
  // The slopes are taken between neighbours, so the sizes must ascend whatever order the rows came
  // in.
  std::sort(junk.begin(), junk.end(),
            [](const Measurement* a, const Measurement* b) { return a->fixture.junkSize < b->fixture.junkSize; });
  // Two fixtures give a single slope, whose spread is 1 by definition; it takes three to compare
  // anything.
  if (junk.size() < 3) return;

  out << std::setprecision(3) << "loader ms per added MiB of junk:";
  std::vector<double> slopes;
  for (std::size_t i = 1; i < junk.size(); ++i) {
    // Neighbours must differ in junk size, since this is the divisor of both slopes below.
    const double addedMiB = static_cast<double>(junk[i]->fixture.junkSize - junk[i - 1]->fixture.junkSize) / kMiB;
    // Differences cancel the time that does not depend on junk. For 4, 8 and 16 MiB taking 10, 18
    // and 38 ms, the slopes are 8 / 4 = 2 and 20 / 8 = 2.5, a spread of 1.25.
    slopes.push_back((junk[i]->loader.min() - junk[i - 1]->loader.min()) / addedMiB);
    const double medianSlope = (junk[i]->loader.median() - junk[i - 1]->loader.median()) / addedMiB;
    out << ' ' << junk[i - 1]->fixture.name << "->" << junk[i]->fixture.name << ' ' << slopes.back() << " (median "
        << medianSlope << ')';
  }
  const auto [low, high] = std::minmax_element(slopes.begin(), slopes.end());
  // Noise can make a larger fixture run faster and its slope zero or negative, where a quotient
  // means nothing. The spread is then printed as 0, and the verdict tests *low again because 0
  // alone would pass the limit.
  const double spread = *low > 0 ? *high / *low : 0.0;
  out << "\n  largest / smallest " << spread << ", limit " << kMaxJunkSlopeSpread
      << ": " << verdict(*low > 0 && spread <= kMaxJunkSlopeSpread) << " (linear growth)\n";
}

void judgeMemory(const std::vector<Measurement>& rows, std::ostream& out) {
  std::string met;
  std::string missed;
  for (const Measurement& m : rows) {
    // Growth equal to the bound is still met, so the subtraction in the other branch is of a
    // larger value and cannot wrap. A 4 MiB file with a 10 MiB body may grow by 4 + 3 x 10 = 34
    // MiB.
    const std::uint64_t growth = m.loaderPeak->growthBytes();
    if (growth <= m.memoryBound()) {
      met += ' ' + m.fixture.name;
    } else {
      missed += ' ' + m.fixture.name + " (+" + mib(growth - m.memoryBound()) + " MiB)";
    }
    // Only a note, which does not change the verdict. It is written during the loop and so comes
    // out above the summary line.
    if (!m.loaderPeak->peakWasReset) out << m.fixture.name << ": the peak could not be reset before loading\n";
  }
  out << "loader peak under file + " << kBodyCopies << " x body: met on" << (met.empty() ? " none" : met);
  if (!missed.empty()) out << "; MISSED on" << missed;
  out << '\n';
}

}  // namespace

void printReport(const std::vector<Measurement>& rows, std::ostream& out) {
  printTable(rows, out);
  out << '\n';
  judgeRatio(rows, out);
  judgeJunkGrowth(rows, out);
  judgeMemory(rows, out);
}

}  // namespace quorlc::bench
