// Saves inside one process, as a tool that re-identifies a folder of scripts
// makes them: quorlc_save_bytes of one script again and again, and the C++
// API's toBytes, against the least a save must cost: zlib deflating the same
// two streams at the default level with one stream state reset for each
// (deflateReset), into a buffer allocated once. Each round times a batch of
// each kind back to back, in turn first, so that a slow phase of the machine
// hits all three; the figures are the medians of the rounds.
//
//   quorlc_save_bench FILE    FILE: a script that loads whole
#include <zlib.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <iomanip>
#include <iostream>
#include <string>
#include <vector>

#include <quorlc/compiled_script.h>
#include <quorlc/quorlc.h>

#include "sample_stats.h"

namespace quorlc::bench {
namespace {

constexpr int kSavesPerBatch = 2000;
constexpr int kRounds = 15;
// The save's goal: at most this many times the yardstick.
constexpr double kTarget = 3.0;

using Clock = std::chrono::steady_clock;

// The yardstick: both streams deflated with one reused state.
class ReusedDeflate {
 public:
  ReusedDeflate() { ok_ = deflateInit(&stream_, Z_DEFAULT_COMPRESSION) == Z_OK; }
  ReusedDeflate(const ReusedDeflate&) = delete;
  ReusedDeflate& operator=(const ReusedDeflate&) = delete;
  ~ReusedDeflate() { deflateEnd(&stream_); }

  // Deflates `content` into the kept buffer; its size, or 0 on failure.
  std::size_t deflateOne(std::string_view content) {
    if (!ok_ || deflateReset(&stream_) != Z_OK) return 0;
    const uLong bound = deflateBound(&stream_, static_cast<uLong>(content.size()));
    if (out_.size() < bound) out_.resize(bound);
    stream_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(content.data()));
    stream_.avail_in = static_cast<uInt>(content.size());
    stream_.next_out = out_.data();
    stream_.avail_out = static_cast<uInt>(out_.size());
    if (deflate(&stream_, Z_FINISH) != Z_STREAM_END) return 0;
    return out_.size() - stream_.avail_out;
  }

 private:
  z_stream stream_{};
  bool ok_ = false;
  std::vector<unsigned char> out_;
};

// Microseconds per call of `save` over one batch; false from `save` ends the
// program's trust in the figures.
double timeBatch(const std::function<bool()>& save, bool& failed) {
  const Clock::time_point start = Clock::now();
  for (int i = 0; i < kSavesPerBatch; ++i) failed = !save() || failed;
  return std::chrono::duration<double, std::micro>(Clock::now() - start).count() / kSavesPerBatch;
}

int run(const std::string& path, std::ostream& out, std::ostream& err) {
  const CompiledScript script(path);
  quorlc_script* handle = nullptr;
  if (script.loadState() != LoadState::Loaded || quorlc_open(path.c_str(), &handle) != QUORLC_OK) {
    err << path << ": does not load whole\n";
    quorlc_close(handle);
    return 1;
  }
  const std::string header = script.headerContent();
  const std::string_view body = script.body();
  ReusedDeflate deflater;
  std::string file;

  struct Kind {
    const char* name;
    std::function<bool()> save;
    Samples us;
  };
  std::vector<Kind> kinds;
  kinds.push_back({"zlib, one reused state",
                   [&] { return deflater.deflateOne(header) > 0 && deflater.deflateOne(body) > 0; }, {}});
  kinds.push_back({"quorlc_save_bytes", [&] {
                     void* bytes = nullptr;
                     std::size_t size = 0;
                     const bool saved = quorlc_save_bytes(handle, 0, &bytes, &size) == QUORLC_OK;
                     quorlc_free(bytes);
                     return saved;
                   }, {}});
  kinds.push_back({"CompiledScript::toBytes", [&] { return static_cast<bool>(script.toBytes(file)); }, {}});

  bool failed = false;
  for (Kind& kind : kinds) timeBatch(kind.save, failed);  // warms caches and the allocator
  for (int round = 0; round < kRounds; ++round) {
    for (std::size_t i = 0; i < kinds.size(); ++i) {
      Kind& kind = kinds[(i + static_cast<std::size_t>(round)) % kinds.size()];
      kind.us.add(timeBatch(kind.save, failed));
    }
  }
  quorlc_close(handle);
  if (failed) {
    err << path << ": a save failed\n";
    return 1;
  }

  out << "saving " << path << " (" << header.size() << " + " << body.size() << " bytes of content), " << kRounds
      << " rounds of " << kSavesPerBatch << " saves\n";
  const double yardstick = kinds[0].us.median();
  for (const Kind& kind : kinds) {
    out << std::left << std::setw(26) << kind.name << std::right << std::fixed << std::setprecision(2)
        << kind.us.median() << " us median, " << kind.us.min() << " us best, " << std::setprecision(1)
        << kind.us.median() / yardstick << "x zlib\n";
  }
  out << "target: at most " << std::setprecision(1) << kTarget << "x zlib\n";
  return 0;
}

}  // namespace
}  // namespace quorlc::bench

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: quorlc_save_bench FILE\n";
    return 2;
  }
  return quorlc::bench::run(argv[1], std::cout, std::cerr);
}
