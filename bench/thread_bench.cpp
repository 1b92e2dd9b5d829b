// Loading many scripts on two threads against one, as a program that scans a
// folder of scripts would: each run loads every file of a generated set once,
// its threads taking the next file until none is left, and is timed whole,
// thread starts and joins included. Each round times one run of each kind
// back to back, in alternating order, so that a slow phase of the machine
// hits both; the speed-up is the median of the rounds' ratios.
//
//   quorlc_thread_bench FOLDER    writes the files into FOLDER, then measures
#include <atomic>
#include <chrono>
#include <ctime>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <quorlc/compiled_script.h>

#include "format/compression.h"
#include "machine_load.h"
#include "sample_stats.h"
#include "script_generator.h"

namespace quorlc::bench {
namespace {

constexpr std::size_t kFiles = 512;
constexpr std::size_t kRounds = 15;
// Code sizes cycle through these, from a small script to a large one.
constexpr std::size_t kCodeSizes[] = {4 * 1024, 16 * 1024, 32 * 1024, 64 * 1024};

using Clock = std::chrono::steady_clock;

// Writes the set of files; returns their paths, or nothing when one could not
// be written.
std::vector<std::string> writeFiles(const std::filesystem::path& folder, std::uintmax_t& totalBytes) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  std::vector<std::string> paths;
  totalBytes = 0;
  for (std::size_t i = 0; i < kFiles; ++i) {
    std::string header;
    std::string body;
    const auto seed = static_cast<std::uint32_t>(i + 1);
    if (!compressString(scriptHeader("script " + std::to_string(i)), header) ||
        !compressString(scriptBody(kCodeSizes[i % std::size(kCodeSizes)], seed), body))
      return {};
    const std::string path = (folder / ("script" + std::to_string(i) + ".qcs")).string();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << header << body;
    out.close();
    if (!out) return {};
    totalBytes += header.size() + body.size();
    paths.push_back(path);
  }
  return paths;
}

// One run: how long it took, and how many CPUs it kept busy on average (the
// process's CPU time over the run's time).
struct Run {
  double ms = 0;
  double cpus = 0;
};

// Loads every file once on `threads` threads; in `loaded` how many files
// loaded whole.
Run loadAll(const std::vector<std::string>& paths, unsigned threads, std::size_t& loaded) {
  std::atomic<std::size_t> next{0};
  std::atomic<std::size_t> whole{0};
  const auto work = [&] {
    for (std::size_t i = next++; i < paths.size(); i = next++) {
      const CompiledScript script(paths[i]);
      if (script.loadState() == LoadState::Loaded) ++whole;
    }
  };
  const std::clock_t cpuStart = std::clock();
  const Clock::time_point start = Clock::now();
  std::vector<std::thread> pool;
  for (unsigned t = 0; t < threads; ++t) pool.emplace_back(work);
  for (std::thread& thread : pool) thread.join();
  Run run;
  run.ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  run.cpus = static_cast<double>(std::clock() - cpuStart) * 1000 / CLOCKS_PER_SEC / run.ms;
  loaded = whole;
  return run;
}

// The machine's load average over the last minute, as the kernel reports it.
std::string loadAverage() {
  std::ifstream in("/proc/loadavg");
  std::string oneMinute;
  return in >> oneMinute ? oneMinute : "unknown";
}

int run(const std::filesystem::path& folder, std::ostream& out, std::ostream& err) {
  // Read before this program adds to it.
  const std::string loadBefore = loadAverage();
  std::uintmax_t totalBytes = 0;
  const std::vector<std::string> paths = writeFiles(folder, totalBytes);
  if (paths.empty()) {
    err << "cannot write the files into " << folder.string() << '\n';
    return 1;
  }
  std::size_t loaded = 0;
  loadAll(paths, 1, loaded);  // brings the files into the page cache
  if (loaded != paths.size()) {
    err << "only " << loaded << " of " << paths.size() << " files loaded whole\n";
    return 1;
  }

  out << "loading " << paths.size() << " files (" << totalBytes / 1024 << " KiB) per run, " << kRounds
      << " rounds; " << std::thread::hardware_concurrency() << " CPUs, load average " << loadBefore
      << " before\n";
  const OtherLoad others;
  Samples one;
  Samples two;
  Samples oneCpus;
  Samples twoCpus;
  Samples oneCpuMs;
  Samples twoCpuMs;
  Samples ratio;
  for (std::size_t round = 0; round < kRounds; ++round) {
    const bool oneFirst = round % 2 == 0;
    const Run first = loadAll(paths, oneFirst ? 1 : 2, loaded);
    const Run second = loadAll(paths, oneFirst ? 2 : 1, loaded);
    const Run& single = oneFirst ? first : second;
    const Run& dual = oneFirst ? second : first;
    one.add(single.ms);
    two.add(dual.ms);
    oneCpus.add(single.cpus);
    twoCpus.add(dual.cpus);
    oneCpuMs.add(single.ms * single.cpus);
    twoCpuMs.add(dual.ms * dual.cpus);
    ratio.add(single.ms / dual.ms);
  }
  out << std::fixed << std::setprecision(1) << "1 thread:  median " << one.median() << " ms, best " << one.min()
      << " ms, " << std::setprecision(2) << oneCpus.median() << " CPUs busy\n"
      << std::setprecision(1) << "2 threads: median " << two.median() << " ms, best " << two.min() << " ms, "
      << std::setprecision(2) << twoCpus.median() << " CPUs busy\n"
      << "speed-up:  median " << ratio.median() << "x, worst " << ratio.min() << "x (target 1.80x)\n"
      // What the run costs in CPU time does not depend on how much of the
      // machine it got: work that a second thread adds (waiting that spins,
      // shared cache lines) shows here even on a busy machine.
      << std::setprecision(1) << "CPU time:  median " << oneCpuMs.median() << " ms on 1 thread, "
      << twoCpuMs.median() << " ms on 2\n";
  // Two threads can only use both CPUs when nothing else runs on them; with
  // the kernel's autogroup, a busy session elsewhere halves what they get.
  if (const std::optional<double> share = others.busyShare())
    out << "other processes used " << std::setprecision(0) << *share * 100 << "% of the CPUs meanwhile\n";
  return 0;
}

}  // namespace
}  // namespace quorlc::bench

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: quorlc_thread_bench FOLDER\n";
    return 2;
  }
  return quorlc::bench::run(argv[1], std::cout, std::cerr);
}
