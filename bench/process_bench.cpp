// Times the tool as a user runs it, `quorlc-script FILE` from start to exit,
// against the minimal program (quorlc_baseline) on the same file, in one run:
// interleaved rounds with one run of each side per fixture, so that a slow
// phase of the machine hits both alike. Each round also saves a fresh copy of
// the file with `quorlc-script COPY --settankid`, beside the report on the
// same file. Peak memory is each child's ru_maxrss.
//
//   quorlc_process_bench [--quick] [--listing] [--timeout=SECONDS] [--only=NAME,...] TOOL BASELINE FOLDER...
//
// Each FOLDER holds fixtures and their manifest. --quick takes fewer runs;
// --only limits the run to the named fixtures. --listing adds to each round
// `quorlc-script FILE --listing` and, for a fixture whose code lies beside it
// in a file of its own, objdump disassembling that code, when it is installed. A tool run still going after
// the timeout (60 s by default) is killed and the fixture is not run again.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "fixture_manifest.h"
#include "listing_report.h"
#include "process_report.h"
#include "process_runner.h"

namespace quorlc::bench {
namespace {

constexpr const char* kDisassembler = "/usr/bin/objdump";

struct Options {
  bool quick = false;
  bool listing = false;
  double timeoutSeconds = 60;
  std::set<std::string> only;
  std::string tool;
  std::string minimal;
  std::vector<std::string> folders;
};

// Each side runs at least minRuns times, and more until the tool has taken
// minTotalMs, up to kMaxRuns.
constexpr std::size_t kMaxRuns = 51;
struct RunCounts {
  std::size_t minRuns;
  double minTotalMs;
};
constexpr RunCounts kFullRuns{7, 3000};
constexpr RunCounts kQuickRuns{3, 1000};

std::optional<Options> parseOptions(const std::vector<std::string>& args) {
  Options options;
  std::vector<std::string> positional;
  for (const std::string& arg : args) {
    if (arg == "--quick") {
      options.quick = true;
    } else if (arg == "--listing") {
      options.listing = true;
    } else if (arg.rfind("--timeout=", 0) == 0) {
      options.timeoutSeconds = std::stod(arg.substr(10));
    } else if (arg.rfind("--only=", 0) == 0) {
      std::istringstream names(arg.substr(7));
      for (std::string name; std::getline(names, name, ',');) options.only.insert(name);
    } else if (arg.rfind("--", 0) == 0) {
      return std::nullopt;
    } else {
      positional.push_back(arg);
    }
  }
  if (positional.size() < 3) return std::nullopt;
  options.tool = positional[0];
  options.minimal = positional[1];
  options.folders.assign(positional.begin() + 2, positional.end());
  return options;
}

// Reads the file once, so that every timed run finds it in the page cache.
void readOnce(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  char buffer[1 << 16];
  while (in.read(buffer, sizeof buffer)) {
  }
}

bool needsRuns(const ProcessMeasurement& m, const RunCounts& counts) {
  if (m.toolTimedOut) return false;
  return m.tool.count() < kMaxRuns && (m.tool.count() < counts.minRuns || m.tool.total() < counts.minTotalMs);
}

// One save of a fresh copy of the fixture; false when the copy cannot be made.
bool runSave(ProcessMeasurement& m, const Options& options, std::ostream& err) {
  std::error_code ec;
  std::filesystem::copy_file(m.path, m.savePath, std::filesystem::copy_options::overwrite_existing, ec);
  if (ec) {
    err << m.savePath << ": " << ec.message() << '\n';
    return false;
  }
  readOnce(m.savePath);
  const ProcessRun save = runProcess({options.tool, m.savePath, "--settankid"}, options.timeoutSeconds);
  if (!save.started) return false;
  m.savePeakKiB = std::max(m.savePeakKiB, save.peakKiB);
  if (save.timedOut) {
    m.saveTimedOut = true;
    return true;
  }
  m.save.add(save.ms);
  m.saveExitStatus = save.exitStatus;
  return true;
}

// One run of the listing and of the disassembler, each until it times out
// once; false when one could not start.
bool runListing(ProcessMeasurement& m, const Options& options) {
  if (!m.listingTimedOut) {
    const ProcessRun listing = runProcess({options.tool, m.path, "--listing"}, options.timeoutSeconds);
    if (!listing.started) return false;
    m.listingPeakKiB = std::max(m.listingPeakKiB, listing.peakKiB);
    m.listingTimedOut = listing.timedOut;
    if (!listing.timedOut) m.listing.add(listing.ms);
    m.listingExitStatus = listing.exitStatus;
  }
  if (!m.codePath.empty() && !m.disassemblerTimedOut) {
    const ProcessRun disassembler =
        runProcess({kDisassembler, "-D", "-b", "binary", "-m", "i386", m.codePath}, options.timeoutSeconds);
    if (!disassembler.started) return false;
    m.disassemblerPeakKiB = std::max(m.disassemblerPeakKiB, disassembler.peakKiB);
    m.disassemblerTimedOut = disassembler.timedOut;
    if (!disassembler.timedOut) m.disassembler.add(disassembler.ms);
  }
  return true;
}

// One run of each side and one save; false when a side failed in a way that
// makes the fixture's figures meaningless.
bool runRound(ProcessMeasurement& m, const Options& options, std::ostream& err) {
  if (!m.saveTimedOut && !runSave(m, options, err)) return false;
  if (options.listing && !runListing(m, options)) {
    err << m.fixture.name << ": the listing or the disassembler could not run on " << m.path << '\n';
    return false;
  }
  const ProcessRun tool = runProcess({options.tool, m.path}, options.timeoutSeconds);
  const ProcessRun minimal =
      runProcess({options.minimal, m.path, std::to_string(m.fixture.bodyOffset)}, options.timeoutSeconds);
  if (!tool.started || !minimal.started || minimal.exitStatus != 0) {
    err << m.fixture.name << ": the minimal program or the tool could not run on " << m.path << '\n';
    return false;
  }
  m.minimal.add(minimal.ms);
  m.minimalPeakKiB = std::max(m.minimalPeakKiB, minimal.peakKiB);
  m.toolPeakKiB = std::max(m.toolPeakKiB, tool.peakKiB);
  if (tool.timedOut) {
    m.toolTimedOut = true;
    return true;
  }
  m.tool.add(tool.ms);
  m.toolExitStatus = tool.exitStatus;
  return true;
}

int runBenchmark(const Options& options, std::ostream& out, std::ostream& err) {
  std::vector<ProcessMeasurement> rows;
  for (const std::string& folder : options.folders) {
    const std::optional<std::vector<FixtureInfo>> fixtures = readManifest(folder);
    if (!fixtures) {
      err << "no readable " << manifestPath(folder).string() << '\n';
      return 1;
    }
    for (const FixtureInfo& fixture : *fixtures) {
      if (!options.only.empty() && options.only.count(fixture.name) == 0) continue;
      ProcessMeasurement m;
      m.fixture = fixture;
      m.path = (std::filesystem::path(folder) / fixture.fileName).string();
      m.savePath = m.path + ".saved";
      const std::filesystem::path code = std::filesystem::path(folder) / codeFileName(fixture);
      std::error_code missing;
      if (options.listing && std::filesystem::exists(kDisassembler, missing) &&
          std::filesystem::exists(code, missing)) {
        m.codePath = code.string();
        readOnce(m.codePath);
      }
      std::error_code ec;
      m.fileSize = std::filesystem::file_size(m.path, ec);
      if (ec) {
        err << m.path << ": " << ec.message() << '\n';
        return 1;
      }
      readOnce(m.path);
      rows.push_back(std::move(m));
    }
  }
  if (rows.empty()) {
    err << "no fixture to measure\n";
    return 1;
  }

  const RunCounts& counts = options.quick ? kQuickRuns : kFullRuns;
  for (bool more = true; more;) {
    more = false;
    for (ProcessMeasurement& m : rows) {
      if (!needsRuns(m, counts)) continue;
      if (!runRound(m, options, err)) return 1;
      more = true;
    }
  }
  printProcessReport(rows, options.timeoutSeconds, out);
  if (options.listing) {
    out << '\n';
    printListingReport(rows, options.timeoutSeconds, out);
  }
  return 0;
}

}  // namespace
}  // namespace quorlc::bench

int main(int argc, char** argv) {
  const std::optional<quorlc::bench::Options> options = quorlc::bench::parseOptions({argv + 1, argv + argc});
  if (!options) {
    std::cerr << "usage: quorlc_process_bench [--quick] [--listing] [--timeout=SECONDS] [--only=NAME,...] TOOL "
                 "BASELINE FOLDER...\n";
    return 2;
  }
  return quorlc::bench::runBenchmark(*options, std::cout, std::cerr);
}
