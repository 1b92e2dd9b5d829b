// Times loading compiled scripts against the least a loader must do (read the
// file, inflate both streams at known offsets) on the fixtures that
// quorlc_make_fixtures wrote, and measures the loader's peak memory in a
// fresh process per fixture.
//
//   quorlc_load_bench FOLDER
//   quorlc_load_bench --peak loader FILE              (run by the benchmark)
//   quorlc_load_bench --peak baseline FILE OFFSET     (run by the benchmark)
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "baseline_load.h"
#include "fixture_manifest.h"
#include "load_report.h"
#include "process_memory.h"
#include <quorlc/compiled_script.h>
#include "format/compression.h"
#include "platform/whole_file.h"

namespace quorlc::bench {
namespace {

// Each side runs at least kMinRuns times, and more until it has taken
// kMinTotalMs, up to kMaxRuns.
constexpr std::size_t kMinRuns = 9;
constexpr std::size_t kMaxRuns = 201;
constexpr double kMinTotalMs = 2000;

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Each times one load; what it loaded is freed after the clock stops.
double timeBaseline(const Measurement& m) {
  BaselineResult result;
  const Clock::time_point start = Clock::now();
  baselineLoad(m.path, m.fixture.bodyOffset, result);  // checkFixture saw it succeed
  return msSince(start);
}

double timeLoader(const Measurement& m) {
  std::optional<CompiledScript> script;
  const Clock::time_point start = Clock::now();
  script.emplace(m.path);
  return msSince(start);
}

// One untimed run of each side, checking that both read what the generator
// wrote; it also brings the file into the page cache.
bool checkFixture(const Measurement& m, std::ostream& err) {
  BaselineResult baseline;
  if (!baselineLoad(m.path, m.fixture.bodyOffset, baseline) || baseline.body.size() != m.fixture.bodySize) {
    err << m.fixture.name << ": the baseline does not find the body at offset " << m.fixture.bodyOffset << '\n';
    return false;
  }
  const CompiledScript script(m.path);
  if (script.loadState() != LoadState::Loaded || script.body() != baseline.body.view() ||
      script.code().size() != m.fixture.codeSize) {
    err << m.fixture.name << ": the loader does not load the fixture whole\n";
    return false;
  }
  return true;
}

bool needsRuns(const Measurement& m) {
  return m.loader.count() < kMaxRuns && (m.loader.count() < kMinRuns || m.loader.total() < kMinTotalMs);
}

// Rounds over all fixtures with one run of each side per fixture and round, so
// that a slow phase of the machine hits every fixture and both sides alike.
void timeAll(std::vector<Measurement>& rows) {
  for (bool more = true; more;) {
    more = false;
    for (Measurement& m : rows) {
      if (!needsRuns(m)) continue;
      m.baseline.add(timeBaseline(m));
      m.loader.add(timeLoader(m));
      more = true;
    }
  }
}

bool measurePeaks(Measurement& m, std::ostream& err) {
  m.baselinePeak = peakInChild({"--peak", "baseline", m.path, std::to_string(m.fixture.bodyOffset)});
  m.loaderPeak = peakInChild({"--peak", "loader", m.path});
  if (!m.baselinePeak || !m.loaderPeak) {
    err << m.fixture.name << ": the peak memory could not be measured\n";
    return false;
  }
  return true;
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
    std::error_code ec;
    m.fileSize = std::filesystem::file_size(m.path, ec);
    if (ec || !checkFixture(m, err)) return 1;
    rows.push_back(std::move(m));
  }
  timeAll(rows);
  for (Measurement& m : rows) {
    if (!measurePeaks(m, err)) return 1;
  }
  printReport(rows, out);
  return 0;
}

// Runs zlib's coders and a file read once on a few bytes, so that the pages of
// library code that a load touches are resident before the peak is reset and
// do not count as memory of the load.
void warmUp() {
  std::string stream;
  std::string content;
  if (!compressString(std::string(4096, 'w'), stream)) return;
  decompressString(stream, content, kInitialDecompressCapacity);
  RawBytes raw;
  inflateStream(stream, raw);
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
