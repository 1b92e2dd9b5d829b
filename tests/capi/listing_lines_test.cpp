// The listing through the C interface in parts: its line count, ranges of
// lines and the stream are the bytes of quorlc_listing and the command line,
// on the samples and on a listing long enough to need the index.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "c_handles.h"
#include "support/script_fixture.h"
#include "support/text_lines.h"

namespace quorlc {
namespace {

using namespace std::string_literals;
using testing::openScript;
using testing::openScriptBytes;
using testing::linesOf;

// The status and the text are kept side by side because a listing that breaks off gives both: an
// error and the lines before the break.
testing::TextResult listingLines(const quorlc_script* script, std::uint64_t first, std::uint64_t count) {
  char* text = nullptr;
  size_t length = 0;
  testing::TextResult result;
  result.status = quorlc_listing_lines(script, first, count, &text, &length);
  result.text = testing::takeText(text, length);
  return result;
}

struct Streamed {
  quorlc_status status = QUORLC_ERROR_INTERNAL;
  std::string text;
  int calls = 0;
  int stopAfter = -1;  // calls before the write function says stop; -1: never
};

int collect(void* context, const char* bytes, size_t length) {
  auto& streamed = *static_cast<Streamed*>(context);
  streamed.text.append(bytes, length);
  // The call is counted first, so a stopAfter of 2 makes the second call return 1.
  return ++streamed.calls == streamed.stopAfter ? 1 : 0;
}

Streamed streamListing(const quorlc_script* script, int stopAfter = -1) {
  Streamed streamed;
  streamed.stopAfter = stopAfter;
  streamed.status = quorlc_listing_stream(script, collect, &streamed);
  return streamed;
}

// Code of `instructions` instructions with a state at every 1000th, so that
// ranges start at empty lines, header lines and instruction lines.
std::string longScript(std::size_t instructions) {
  testing::BodyFields body;
  for (std::size_t i = 0; i < instructions; ++i) {
    // The entry is the code's size before the instruction is added. Two instructions take 5 + 1
    // bytes, so a thousand take 3000 and the second state starts at byte 3000.
    if (i % 1000 == 0) body.states.push_back(static_cast<std::uint32_t>(body.code.size()));
    // The s suffix keeps the zero bytes; a plain literal would end at the first one, after B8 07.
    body.code += i % 2 == 0 ? "\xB8\x07\x00\x00\x00"s : "\x55"s;
  }
  return testing::scriptFile({}, body);
}

TEST(ListingLinesTest, SamplesInEveryPartAreTheGoldenListings) {
  const std::string source = QUORLC_SOURCE_DIR;
  for (const char* name : {"tank", "harvester", "ai_transporter", "advanced_tank"}) {
    SCOPED_TRACE(name);
    const std::string golden = testing::readFile(source + "/tests/cli/golden/" + name + ".listing");
    const std::vector<std::string> lines = linesOf(golden);
    const auto script = openScript(source + "/samples/" + name + ".qcs");

    std::uint64_t count = 0;
    EXPECT_EQ(quorlc_listing_line_count(script.get(), &count), QUORLC_OK);
    EXPECT_EQ(count, lines.size());
    const Streamed streamed = streamListing(script.get());
    EXPECT_EQ(streamed.status, QUORLC_OK);
    EXPECT_EQ(streamed.text, golden);
    // Every line of the listing starts a range: header lines and empty lines among them.
    for (std::uint64_t first = 0; first <= lines.size(); ++first) {
      std::string expected;
      // The bound on i cuts the range near the end: from the last line one line is expected, and
      // from lines.size() the empty text, still with QUORLC_OK.
      for (std::uint64_t i = first; i < lines.size() && i < first + 3; ++i) expected += lines[i];
      const testing::TextResult range = listingLines(script.get(), first, 3);
      EXPECT_EQ(range.status, QUORLC_OK);
      EXPECT_EQ(range.text, expected) << "from line " << first;
    }
  }
}

TEST(ListingLinesTest, RangesOfALongListingAreItsLines) {
  const auto script = openScriptBytes("long.qcs", longScript(20000));
  const testing::TextResult whole = testing::callForText(quorlc_listing, script.get());
  ASSERT_EQ(whole.status, QUORLC_OK);
  const std::vector<std::string> lines = linesOf(whole.text);
  std::uint64_t count = 0;
  ASSERT_EQ(quorlc_listing_line_count(script.get(), &count), QUORLC_OK);
  ASSERT_EQ(count, lines.size());

  struct Case {
    const char* name;
    std::uint64_t first;
    std::uint64_t count;
  };
  const std::uint64_t last = lines.size() - 1;
  const Case cases[] = {
      {"the empty line before the first header", 0, 4},
      {"a header line", 1, 2},
      {"an instruction", 2, 1},
      {"the empty line of a later header", 1002, 3},
      {"across several index points", 3000, 12000},
      {"the last line", last, 1},
      {"past the end, cut there", last - 2, 100},
      {"at the end", lines.size(), 5},
      {"no lines", 10, 0},
      {"all of them", 0, UINT64_MAX},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string expected;
    // Subtracting first from i, instead of adding count to first, cannot overflow even with a
    // count of UINT64_MAX.
    for (std::uint64_t i = c.first; i < lines.size() && i - c.first < c.count; ++i) expected += lines[i];
    const testing::TextResult range = listingLines(script.get(), c.first, c.count);
    EXPECT_EQ(range.status, QUORLC_OK);
    EXPECT_EQ(range.text, expected);
  }
  // The case that starts at 1002 tests an empty line only while this holds.
  EXPECT_EQ(lines[1002], "\n");
  EXPECT_EQ(streamListing(script.get()).text, whole.text);
}

TEST(ListingLinesTest, CutCodeGivesTheLinesBeforeTheCutWithTheListingStatus) {
  testing::BodyFields body;
  body.code = "\x55\x89\xE5\xB8\x01\x00"s;  // mov eax, imm32 without its last two bytes
  const auto script = openScriptBytes("cut.qcs", testing::scriptFile({}, body));
  const testing::TextResult listing = testing::callForText(quorlc_listing, script.get());
  ASSERT_EQ(listing.status, QUORLC_ERROR_LISTING);
  // The partial calls below have to report the failure in the same words as the whole listing.
  const std::string error = quorlc_last_error();

  std::uint64_t count = 0;
  EXPECT_EQ(quorlc_listing_line_count(script.get(), &count), QUORLC_ERROR_LISTING);
  // push ebp and mov ebp, esp are whole; the cut instruction adds no line, and only the status
  // tells that the listing broke off.
  EXPECT_EQ(count, 2u);
  EXPECT_EQ(quorlc_last_error(), error);
  const testing::TextResult range = listingLines(script.get(), 1, 10);
  EXPECT_EQ(range.status, QUORLC_ERROR_LISTING);
  EXPECT_EQ(range.text, "    1:\tmov     ebp, esp\n");
  const Streamed streamed = streamListing(script.get());
  EXPECT_EQ(streamed.status, QUORLC_ERROR_LISTING);
  EXPECT_EQ(streamed.text, listing.text);
  EXPECT_EQ(quorlc_last_error(), error);
}

TEST(ListingLinesTest, AWriteFunctionThatSaysStopEndsTheStream) {
  const auto script = openScriptBytes("long.qcs", longScript(40000));
  const Streamed whole = streamListing(script.get());
  ASSERT_EQ(whole.status, QUORLC_OK);
  // With two calls or fewer, a stop at the second would cut nothing off and the test would show
  // nothing.
  ASSERT_GT(whole.calls, 2);

  const Streamed stopped = streamListing(script.get(), 2);
  EXPECT_EQ(stopped.status, QUORLC_ERROR_STOPPED);
  EXPECT_STRNE(quorlc_last_error(), "");
  // No call may follow the one that said stop.
  EXPECT_EQ(stopped.calls, 2);
  // How the listing is divided into pieces is left open; the text received only has to be the
  // beginning of the whole.
  EXPECT_EQ(stopped.text, whole.text.substr(0, stopped.text.size()));
}

int neverCalled(void*, const char*, size_t) {
  ADD_FAILURE() << "the write function was called";
  return 1;
}

TEST(ListingLinesTest, NullArgumentsAreRefused) {
  const auto script = openScript(QUORLC_SOURCE_DIR "/samples/tank.qcs");
  // Starting at 99 lets the check below show that the call itself set the count to 0 when it
  // failed.
  std::uint64_t count = 99;
  EXPECT_EQ(quorlc_listing_line_count(nullptr, &count), QUORLC_ERROR_ARGUMENT);
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(quorlc_listing_line_count(script.get(), nullptr), QUORLC_ERROR_ARGUMENT);
  EXPECT_EQ(listingLines(nullptr, 0, 1).status, QUORLC_ERROR_ARGUMENT);
  size_t length = 1;
  EXPECT_EQ(quorlc_listing_lines(script.get(), 0, 1, nullptr, &length), QUORLC_ERROR_ARGUMENT);
  char* text = nullptr;
  // The length may be left out, but the text pointer may not, since the caller could not receive
  // or release the text without it.
  EXPECT_EQ(quorlc_listing_lines(script.get(), 0, 1, &text, nullptr), QUORLC_OK);
  EXPECT_NE(text, nullptr);
  quorlc_free(text);
  // neverCalled fails the test if a missing script still leads to writing.
  EXPECT_EQ(quorlc_listing_stream(nullptr, neverCalled, nullptr), QUORLC_ERROR_ARGUMENT);
  EXPECT_EQ(quorlc_listing_stream(script.get(), nullptr, nullptr), QUORLC_ERROR_ARGUMENT);
  EXPECT_STRNE(quorlc_last_error(), "");
}

// The first requests race to make the index; every thread must see it whole.
TEST(ListingLinesTest, ThreadsAskOneHandleForLinesAtOnce) {
  const auto script = openScriptBytes("long.qcs", longScript(20000));
  const std::string whole = testing::callForText(quorlc_listing, script.get()).text;
  const std::vector<std::string> lines = linesOf(whole);
  // The worker threads count mistakes here and the main thread judges them after the joins; a
  // plain int would be a data race.
  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    // t is copied because the loop goes on changing it while the threads start; the rest is
    // captured by reference and lives until the joins below.
    threads.emplace_back([&, t] {
      for (std::uint64_t first = static_cast<std::uint64_t>(t) * 997; first < lines.size(); first += 4 * 997) {
        std::uint64_t count = 0;
        if (quorlc_listing_line_count(script.get(), &count) != QUORLC_OK || count != lines.size()) ++wrong;
        if (listingLines(script.get(), first, 1).text != lines[first]) ++wrong;
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(wrong, 0);
}

}  // namespace
}  // namespace quorlc
