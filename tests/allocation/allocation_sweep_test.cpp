// Out of memory at every point: for each sample and a large script, the
// command line (load, print, set an identity and save, print) and the library
// (load, set, toBytes, save) run again and again, the first time with the
// first allocation failing, then the second, and so on until a run meets no
// failure; once with only that allocation failing and once with every
// allocation from it on failing. Each run must end in "error: out of memory"
// (exit status 1) or in full success, leave the file either as it was or
// wholly saved, and leave no temporary file behind; the sanitizer build also
// finds any memory a failed run leaks. A library object that survives a
// failure must still hold what it loaded and save it.
#include <gtest/gtest.h>

#include <iostream>
#include <new>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <quorlc/compiled_script.h>
#include <quorlc/known_script_ids.h>
#include "cli/run_cli.h"
#include "failing_allocator.h"
#include "platform/posix/system_calls.h"
#include "support/script_fixture.h"

namespace quorlc {
namespace {

using testing::FailureMode;

// Enough for every fixture here; a sweep that passes it has stopped ending.
constexpr std::uint64_t kMostPoints = 100000;

const std::string kScoutId("\x00\x22\x4F\x48\xE7\x74\xD4\x11\xAB\x00\x00\xA0\xC9\x66\x83\xE9", 16);

struct Fixture {
  std::string name;
  std::string bytes;
};

std::vector<Fixture> fixtures() {
  std::vector<Fixture> all;
  for (const char* sample : {"tank", "harvester", "ai_transporter", "advanced_tank"})
    all.push_back({sample, testing::readFile(std::string(QUORLC_SOURCE_DIR "/samples/") + sample + ".qcs")});
  // Large enough that the body grows its buffer many times and is written in
  // several pieces; with tables, so that every part of the loader allocates.
  testing::BodyFields body;
  body.readOnlyMemory = std::string(5000, 'r');
  for (std::uint32_t i = 0; i < 300; ++i) {
    body.numbers.push_back(i * 7);
    body.functionRefs.push_back({i * 4, i % 11});
    body.states.push_back(i * 4);
    body.commands.push_back({i * 4, {1, 2, 3, 4}});
    body.events.push_back(i * 4);
  }
  body.code = testing::noise(300000, 31);
  all.push_back({"large", testing::scriptFile({}, body)});
  return all;
}

// What one run left, beside the file.
struct Run {
  bool failureReached = false;
  int exitStatus = -1;
  std::string out;
  std::string err;
};

// The command line in this process, as main runs it: out of memory ends the
// run with one line and exit status 1. Writing to the string streams fails
// like any other allocation, and their exceptions are let through, as the
// tool's own standard output does.
Run runCommandLine(const std::vector<std::string>& args, std::uint64_t n, FailureMode mode) {
  std::ostringstream out;
  std::ostringstream err;
  out.exceptions(std::ios::badbit);
  err.exceptions(std::ios::badbit);
  Run run;
  testing::armAllocationFailure(n, mode);
  try {
    run.exitStatus = runCli(args, out, err);
    run.failureReached = testing::disarmAllocationFailure();
  } catch (const std::bad_alloc&) {
    // The tool's standard error takes this line without allocating.
    run.failureReached = testing::disarmAllocationFailure();
    err.clear();
    err << "error: out of memory\n";
    run.exitStatus = 1;
  }
  run.out = out.str();
  run.err = err.str();
  return run;
}

// The command line swept over every allocation for one fixture: load, print,
// set an identity and save, print. Returns the number of points swept.
std::uint64_t sweepCommandLine(const Fixture& fixture, FailureMode mode) {
  testing::TempDir dir;
  const std::string path = dir.file("unit.qcs");
  const std::vector<std::string> args{path, "--id", "--setscoutid", "--hexid"};
  testing::writeFile(path, fixture.bytes);
  const Run clean = runCommandLine(args, kMostPoints + 1, mode);
  const std::string saved = testing::readFile(path);
  EXPECT_EQ(clean.exitStatus, 0);
  EXPECT_EQ(clean.err, "");

  std::string file = saved;
  std::uint64_t n = 1;
  for (; n <= kMostPoints; ++n) {
    if (file != fixture.bytes) testing::writeFile(path, fixture.bytes);
    const Run run = runCommandLine(args, n, mode);
    SCOPED_TRACE("allocation " + std::to_string(n));
    file = testing::readFile(path);
    EXPECT_TRUE(file == fixture.bytes || file == saved) << "the file is neither the old one nor the saved one";
    EXPECT_EQ(testing::entriesOf(dir.path()), std::vector<std::string>{"unit.qcs"});
    EXPECT_EQ(clean.out.rfind(run.out, 0), 0u) << "what was printed is the start of the whole output: " << run.out;
    if (run.exitStatus == 0) {
      EXPECT_EQ(run.err, "");
      EXPECT_EQ(run.out, clean.out);
      EXPECT_TRUE(file == saved);
    } else {
      EXPECT_EQ(run.exitStatus, 1);
      EXPECT_EQ(run.err, "error: out of memory\n");
    }
    if (::testing::Test::HasFailure() || !run.failureReached) break;
  }
  return n - 1;
}

// The library swept over every allocation for one fixture: load, set the
// identity, toBytes, save. Returns the number of points swept.
std::uint64_t sweepLibrary(const Fixture& fixture, FailureMode mode) {
  testing::TempDir dir;
  const std::string path = dir.file("unit.qcs");
  testing::writeFile(path, fixture.bytes);
  const CompiledScript loaded(path);
  EXPECT_EQ(loaded.loadState(), LoadState::Loaded);
  CompiledScript changed = loaded;
  changed.setId(kScoutId);
  std::string expected;
  EXPECT_TRUE(changed.toBytes(expected));

  std::string file;
  std::uint64_t n = 1;
  for (; n <= kMostPoints; ++n) {
    if (file != fixture.bytes) testing::writeFile(path, fixture.bytes);
    SCOPED_TRACE("allocation " + std::to_string(n));
    std::optional<CompiledScript> script;
    std::string bytes;
    SaveResult saved;
    bool outOfMemory = false;
    testing::armAllocationFailure(n, mode);
    try {
      script.emplace(path);
      script->setId(kScoutId);
      if (script->toBytes(bytes)) saved = script->save(path);
    } catch (const std::bad_alloc&) {
      outOfMemory = true;
    }
    const bool reached = testing::disarmAllocationFailure();

    file = testing::readFile(path);
    EXPECT_EQ(testing::entriesOf(dir.path()), std::vector<std::string>{"unit.qcs"});
    if (outOfMemory) {
      EXPECT_TRUE(file == fixture.bytes) << "a save that ran out of memory changed the file";
    } else {
      EXPECT_TRUE(saved) << "out of memory must not look like anything else: " << saved.reason;
      EXPECT_TRUE(bytes == expected);
      EXPECT_TRUE(file == expected);
    }
    // Whatever survived holds what was loaded, and saves it.
    if (script && script->loadState() != LoadState::NotLoaded) {
      EXPECT_EQ(script->loadState(), LoadState::Loaded) << "out of memory must not look like a damaged file";
      EXPECT_TRUE(script->body() == loaded.body());
      if (script->id() == kScoutId) {
        EXPECT_TRUE(script->save(path));
        file = testing::readFile(path);
        EXPECT_TRUE(file == expected);
      }
    }
    if (::testing::Test::HasFailure() || !reached) break;
  }
  return n - 1;
}

// The system's calls but for the flushes to the disk, which cost most of the
// sweep's time and play no part in what memory does.
const SystemCalls& callsWithoutFlushes() {
  static const SystemCalls calls = [] {
    SystemCalls withoutFlushes = realSystemCalls();
    withoutFlushes.fsync = [](int) { return 0; };
    return withoutFlushes;
  }();
  return calls;
}

TEST(AllocationSweepTest, EveryAllocationOfALoadAndASaveFailsInTurn) {
  const SystemCallsOverride noFlushes(callsWithoutFlushes());
  struct Mode {
    const char* name;
    FailureMode mode;
  };
  const Mode modes[] = {{"once", FailureMode::Once}, {"from then on", FailureMode::FromThenOn}};
  for (const Fixture& fixture : fixtures()) {
    for (const Mode& mode : modes) {
      SCOPED_TRACE(fixture.name + ", failing " + mode.name);
      const std::uint64_t cli = sweepCommandLine(fixture, mode.mode);
      const std::uint64_t library = sweepLibrary(fixture, mode.mode);
      std::cout << fixture.name << ", failing " << mode.name << ": " << cli << " allocations on the command line, "
                << library << " in the library\n";
    }
  }
}

}  // namespace
}  // namespace quorlc
