// Times loading compiled scripts against the least a loader must do (read the
// file, inflate both streams at known offsets) on the fixtures that
// quorlc_make_fixtures wrote, and measures the loader's peak memory in a
// fresh process per fixture.
//
//   quorlc_load_bench FOLDER
//   quorlc_load_bench --peak loader FILE              (run by the benchmark)
//   quorlc_load_bench --peak baseline FILE OFFSET     (run by the benchmark)
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <iomanip>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "baseline_load.h"
#include "fixture_manifest.h"
#include "process_memory.h"
#include "sample_stats.h"
#include "script/compiled_script.h"
#include "script/compression.h"
#include "script/whole_file.h"

namespace quorlc::bench {
namespace {

// Each side runs at least kMinRuns times, and more until it has taken
// kMinTotalMs, up to kMaxRuns.
constexpr std::size_t kMinRuns = 5;
constexpr std::size_t kMaxRuns = 41;
constexpr double kMinTotalMs = 2000;

// The targets.
constexpr double kMaxLoaderRatio = 1.3;      // loader / baseline on the largest script without junk
constexpr double kMaxJunkSlopeSpread = 1.3;  // largest / smallest time per MiB of junk between fixtures
constexpr std::uint64_t kBodyCopies = 3;     // peak growth under file size + 3 x body size

constexpr double kMiB = 1024.0 * 1024.0;

using Clock = std::chrono::steady_clock;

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

double msSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Both time the load alone; freeing the result happens after the clock stops.
double timeBaseline(const Measurement& m, BaselineResult& result) {
  const Clock::time_point start = Clock::now();
  const bool ok = baselineLoad(m.path, m.fixture.bodyOffset, result);
  const double ms = msSince(start);
  return ok ? ms : -1;
}

double timeLoader(const Measurement& m, std::optional<CompiledScript>& script) {
  const Clock::time_point start = Clock::now();
  script.emplace(m.path);
  return msSince(start);
}

// One untimed run of each side, checking that both read what the generator
// wrote; it also brings the file into the page cache.
bool checkFixture(const Measurement& m, std::ostream& err) {
  BaselineResult baseline;
  if (timeBaseline(m, baseline) < 0 || baseline.body.size() != m.fixture.bodySize) {
    err << m.fixture.name << ": the baseline does not find the body at offset " << m.fixture.bodyOffset << '\n';
    return false;
  }
  const CompiledScript script(m.path);
  if (script.loadState() != LoadState::Loaded || script.body() != baseline.body ||
      script.code().size() != m.fixture.codeSize) {
    err << m.fixture.name << ": the loader does not load the fixture whole\n";
    return false;
  }
  return true;
}

bool measure(Measurement& m, std::ostream& err) {
  std::error_code ec;
  m.fileSize = std::filesystem::file_size(m.path, ec);
  if (ec || !checkFixture(m, err)) return false;

  // The two sides alternate so that a slow phase of the machine hits both.
  for (std::size_t run = 0; run < kMaxRuns && (run < kMinRuns || m.loader.total() < kMinTotalMs); ++run) {
    BaselineResult baseline;
    m.baseline.add(timeBaseline(m, baseline));
    std::optional<CompiledScript> script;
    m.loader.add(timeLoader(m, script));
  }

  m.baselinePeak = peakInChild({"--peak", "baseline", m.path, std::to_string(m.fixture.bodyOffset)});
  m.loaderPeak = peakInChild({"--peak", "loader", m.path});
  if (!m.baselinePeak || !m.loaderPeak) {
    err << m.fixture.name << ": the peak memory could not be measured\n";
    return false;
  }
  return true;
}

std::string mib(std::uint64_t bytes) {
  std::ostringstream text;
  text << std::fixed << std::setprecision(2) << static_cast<double>(bytes) / kMiB;
  return text.str();
}

std::string msPair(const Samples& samples) {
  std::ostringstream text;
  text << std::fixed << std::setprecision(2) << samples.min() << " / " << samples.median();
  return text.str();
}

void printTable(const std::vector<Measurement>& rows, std::ostream& out) {
  out << std::left << std::setw(10) << "fixture" << std::right << std::setw(9) << "file MiB" << std::setw(9)
      << "body MiB" << std::setw(5) << "runs" << std::setw(22) << "baseline min/med ms" << std::setw(22)
      << "loader min/med ms" << std::setw(12) << "ratio min" << std::setw(11) << "ratio med" << std::setw(16)
      << "base peak MiB" << std::setw(16) << "loader peak MiB" << std::setw(11) << "bound MiB" << '\n';
  for (const Measurement& m : rows) {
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
  const Measurement* largest = nullptr;
  for (const Measurement& m : rows) {
    if (m.fixture.junkSize == 0 && (!largest || m.fixture.codeSize > largest->fixture.codeSize)) largest = &m;
  }
  if (!largest) return;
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
  std::sort(junk.begin(), junk.end(),
            [](const Measurement* a, const Measurement* b) { return a->fixture.junkSize < b->fixture.junkSize; });
  if (junk.size() < 3) return;

  out << std::setprecision(3) << "loader ms per added MiB of junk:";
  std::vector<double> slopes;
  for (std::size_t i = 1; i < junk.size(); ++i) {
    const double addedMiB = static_cast<double>(junk[i]->fixture.junkSize - junk[i - 1]->fixture.junkSize) / kMiB;
    slopes.push_back((junk[i]->loader.min() - junk[i - 1]->loader.min()) / addedMiB);
    const double medianSlope = (junk[i]->loader.median() - junk[i - 1]->loader.median()) / addedMiB;
    out << ' ' << junk[i - 1]->fixture.name << "->" << junk[i]->fixture.name << ' ' << slopes.back() << " (median "
        << medianSlope << ')';
  }
  const auto [low, high] = std::minmax_element(slopes.begin(), slopes.end());
  const double spread = *low > 0 ? *high / *low : 0.0;
  out << "\n  largest / smallest " << spread << ", limit " << kMaxJunkSlopeSpread
      << ": " << verdict(*low > 0 && spread <= kMaxJunkSlopeSpread) << " (linear growth)\n";
}

void judgeMemory(const std::vector<Measurement>& rows, std::ostream& out) {
  std::string met;
  std::string missed;
  for (const Measurement& m : rows) {
    const std::uint64_t growth = m.loaderPeak->growthBytes();
    if (growth <= m.memoryBound()) {
      met += ' ' + m.fixture.name;
    } else {
      missed += ' ' + m.fixture.name + " (+" + mib(growth - m.memoryBound()) + " MiB)";
    }
    if (!m.loaderPeak->peakWasReset) out << m.fixture.name << ": the peak could not be reset before loading\n";
  }
  out << "loader peak under file + " << kBodyCopies << " x body: met on" << (met.empty() ? " none" : met);
  if (!missed.empty()) out << "; MISSED on" << missed;
  out << '\n';
}

int runBenchmark(const std::filesystem::path& folder, std::ostream& out, std::ostream& err) {
  const std::optional<std::vector<FixtureInfo>> fixtures = readManifest(folder);
  if (!fixtures) {
    err << "no readable " << manifestPath(folder).string() << "; run quorlc_make_fixtures first\n";
    return 1;
  }
  std::vector<Measurement> rows;
  for (const FixtureInfo& fixture : *fixtures) {
    Measurement m;
    m.fixture = fixture;
    m.path = (folder / fixture.fileName).string();
    if (!measure(m, err)) return 1;
    rows.push_back(std::move(m));
  }
  printTable(rows, out);
  out << '\n';
  judgeRatio(rows, out);
  judgeJunkGrowth(rows, out);
  judgeMemory(rows, out);
  return 0;
}

// Runs zlib's coders once on a few bytes, so that the pages of library code
// that a load touches are resident before the peak is reset and do not count
// as memory of the load.
void warmUp() {
  std::string stream;
  std::string content;
  if (!compressString(std::string(4096, 'w'), stream)) return;
  decompressString(stream, content, kInitialDecompressCapacity);
  inflateStream(stream, content);
  readWholeFile("/proc/self/cmdline", content);
}

// The child side of peakInChild: one load, then the report on `out`.
int runPeak(const std::vector<std::string>& args, std::ostream& out) {
  const bool loader = args.size() == 2 && args[0] == "loader";
  const bool baseline = args.size() == 3 && args[0] == "baseline";
  if (!loader && !baseline) return 2;

  warmUp();
  PeakReport report;
  report.peakWasReset = resetPeakMemory();
  report.beforeKiB = statusKiB("VmRSS").value_or(0);
  bool loaded = false;
  if (loader) {
    const CompiledScript script(args[1]);
    loaded = script.loadState() == LoadState::Loaded;
  } else {
    BaselineResult result;
    loaded = baselineLoad(args[1], std::stoull(args[2]), result);
  }
  report.peakKiB = statusKiB("VmHWM").value_or(0);
  out << formatPeakReport(report);
  return loaded ? 0 : 1;
}

}  // namespace
}  // namespace quorlc::bench

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (!args.empty() && args[0] == "--peak") return quorlc::bench::runPeak({args.begin() + 1, args.end()}, std::cout);
  if (args.size() != 1) {
    std::cerr << "usage: quorlc_load_bench FIXTURE_FOLDER\n";
    return 2;
  }
  return quorlc::bench::runBenchmark(args[0], std::cout, std::cerr);
}
