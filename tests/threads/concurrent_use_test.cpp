// Several threads at once load, query, list, re-identify and save scripts of
// their own, read one shared script, and read byte-keyed tables whose texts
// other threads hold in the string pool at the same time. Run it under
// ThreadSanitizer (the tsan preset) to see races; the checks here catch the
// wrong results and lost pool references that races cause in any build.
#include <gtest/gtest.h>

#include <quorlc/compiled_script.h>
#include <quorlc/header_report.h>
#include <quorlc/id_text.h>
#include <quorlc/known_script_ids.h>
#include <quorlc/listing_printer.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "format/byte_keyed_table.h"
#include "format/byte_reader.h"
#include "format/string_pool.h"
#include "script/body_encoder.h"
#include "support/script_fixture.h"

namespace quorlc {
namespace {

using namespace std::string_literals;

constexpr int kThreads = 4;
// Long enough for every thread to meet the others in each operation many times.
constexpr auto kDuration = std::chrono::seconds(3);

// What every thread checks its results against, computed before they start.
struct Shared {
  CompiledScript script{std::string(QUORLC_SOURCE_DIR) + "/samples/tank.qcs"};
  std::string report;
  std::string listing;
  std::string idText;
  testing::BodyFields body;  // the sample's body, for scripts of the threads' own

  Shared() {
    std::ostringstream out;
    printHeaderReport(script, out);
    report = out.str();
    listing = ListingPrinter::render(script);
    idText = scriptIdText(script);
    static_cast<ScriptBody&>(body) = bodyOf(script);
  }
};

// A table whose texts every thread reads, so that equal texts meet in the
// pool, and one text of the thread's own.
std::string tableBytes(const std::string& own) {
  std::string bytes = "\x01\x06\x00\x00\x00" "common\x02\x00\x00\x00\x00"s;
  bytes += '\x03';
  bytes += std::string{static_cast<char>(own.size()), 0, 0, 0} + own;
  return bytes + '\xFF';
}

// One thread's work: rounds of every operation until the time is up. Failures
// are collected as text, since the main thread reports them.
class Worker {
 public:
  Worker(int index, const Shared& shared, const testing::TempDir& dir)
      : index_(index), shared_(shared), path_(dir.file("thread" + std::to_string(index) + ".qcs")) {}

  void run(std::chrono::steady_clock::time_point until) {
    do {
      round();
      ++rounds_;
    } while (failures_.empty() && std::chrono::steady_clock::now() < until);
  }

  const std::vector<std::string>& failures() const { return failures_; }
  int rounds() const { return rounds_; }

 private:
  void check(bool ok, const std::string& what) {
    if (!ok) failures_.push_back("thread " + std::to_string(index_) + ", round " + std::to_string(rounds_) + ": " + what);
  }

  void round() {
    // Half the rounds share their name with the other threads.
    testing::HeaderFields header;
    header.name = rounds_ % 2 ? "shared name" : "thread " + std::to_string(index_);
    const std::string file = testing::scriptFile(header, shared_.body);

    const CompiledScript fromBytes = CompiledScript::fromBytes(path_, file);
    check(fromBytes.loadState() == LoadState::Loaded && fromBytes.name() == header.name, "load from bytes");
    check(ListingPrinter::render(fromBytes) == shared_.listing, "listing of an own script");

    testing::writeFile(path_, file);
    CompiledScript script(path_);
    check(script.loadState() == LoadState::Loaded && script.name() == header.name && script.id() == header.id,
          "load from the path");
    const KnownScriptId& entry = kKnownScriptIds[static_cast<std::size_t>(index_ + rounds_) % kKnownScriptIds.size()];
    setScriptId(script, entry);
    check(static_cast<bool>(script.save(path_)), "save");
    const CompiledScript saved(path_);
    check(saved.loadState() == LoadState::Loaded && saved.id() == entry.bytes && saved.body() == script.body(),
          "reload after save");
    randomizeScriptId(script);
    check(script.id().size() == kScriptIdSize, "random identity");

    std::ostringstream report;
    printHeaderReport(shared_.script, report);
    check(report.str() == shared_.report, "report of the shared script");
    check(ListingPrinter::render(shared_.script) == shared_.listing, "listing of the shared script");
    check(scriptIdText(shared_.script) == shared_.idText, "identity of the shared script");

    const std::string own = "own " + std::to_string(index_);
    ByteReader reader(tableBytes(own));
    const ByteKeyedTable table = readByteKeyedTable(reader);
    const ByteKeyedTable copy = table;  // copies take references of their own
    check(reader.ok() && table.size() == 3 && copy.at(1).str() == "common" && copy.at(2).str().empty() &&
              copy.at(3).str() == own,
          "byte-keyed table");
  }

  int index_;
  const Shared& shared_;
  std::string path_;
  std::vector<std::string> failures_;
  int rounds_ = 0;
};

TEST(ConcurrentUseTest, ThreadsLoadQueryListReidentifyAndSaveAtOnce) {
  const Shared shared;
  ASSERT_EQ(shared.script.loadState(), LoadState::Loaded);
  ASSERT_FALSE(shared.listing.empty());
  const testing::TempDir dir;
  const std::size_t poolSize = StringPool::instance().size();

  std::vector<Worker> workers;
  for (int i = 0; i < kThreads; ++i) workers.emplace_back(i, shared, dir);
  const auto until = std::chrono::steady_clock::now() + kDuration;
  std::vector<std::thread> threads;
  for (Worker& worker : workers) threads.emplace_back([&worker, until] { worker.run(until); });
  for (std::thread& thread : threads) thread.join();

  for (const Worker& worker : workers) {
    for (const std::string& failure : worker.failures()) ADD_FAILURE() << failure;
    EXPECT_GT(worker.rounds(), 0);
  }
  // Every reference the threads took was given back, and to the right entry.
  EXPECT_EQ(StringPool::instance().size(), poolSize);
  EXPECT_EQ(StringPool::instance().count("common"), 0);
}

}  // namespace
}  // namespace quorlc
