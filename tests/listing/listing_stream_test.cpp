// The listing in pieces and in ranges of lines: the same bytes as render,
// whatever line a range starts at, across the index's points, and up to the
// end of a listing that stops short.

#include <quorlc/listing_index.h>
#include <quorlc/listing_printer.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "listing/listed_script.h"
#include "support/text_lines.h"

namespace quorlc {
namespace {

using namespace std::string_literals;
using testing::linesOf;

// Comparing i - first with count avoids first + count, which would wrap for a huge count. A count
// beyond the end gives the lines that are left, and a first beyond the end gives an empty string.
std::string joined(const std::vector<std::string>& lines, std::uint64_t first, std::uint64_t count) {
  std::string text;
  for (std::uint64_t i = first; i < lines.size() && i - first < count; ++i) text += lines[i];
  return text;
}

// Code of `instructions` instructions of every operand size and the fallback,
// with states, commands and events on some of them, several on the first
// instruction after an index point, and function references.
testing::BodyFields longBody(std::size_t instructions) {
  // The seven forms take 20 bytes together and cover no operand, 8, 16 and 32-bit operands, and a
  // byte listed as db. The s suffix keeps the zero bytes inside them.
  const std::string forms[] = {"\x55"s, "\x89\xE5"s, "\xB8\x01\x00\x00\x80"s, "\xE8\xFB\xFF\xFF\xFF"s, "\xFF"s,
                               "\xC2\x08\x00"s, "\x8B\x45\xF8"s};
  testing::BodyFields body;
  // Where each instruction starts, so that labels land on instruction starts; one inside an
  // instruction would not be listed.
  std::vector<std::uint32_t> positions;
  for (std::size_t i = 0; i < instructions; ++i) {
    positions.push_back(static_cast<std::uint32_t>(body.code.size()));
    body.code += forms[i % std::size(forms)];
  }
  for (std::size_t i = 0; i < instructions; i += 501) body.states.push_back(positions[i]);
  for (std::size_t i = 7; i < instructions; i += 333) body.events.push_back(positions[i]);
  // One past the start is the operand position after a one-byte opcode, such as the call at
  // instruction 3. Instruction 253 is the two-byte mov (253 % 7 = 1), where it falls on the second
  // opcode byte instead.
  for (std::size_t i = 3; i < instructions; i += 250) body.functionRefs.push_back({positions[i] + 1, static_cast<std::uint32_t>(i)});
  // Each of these instructions gets a state, an event and a command, hence at least seven lines:
  // three headers, an empty line before each, and the instruction itself. The positions are
  // appended behind the earlier ones, so label numbers do not follow the order of the code.
  for (std::size_t point = ListingIndex::kStride; point < instructions; point += ListingIndex::kStride) {
    body.states.push_back(positions[point]);
    body.events.push_back(positions[point]);
    body.commands.push_back({positions[point], {}});
  }
  return body;
}

class ListingStreamTest : public ::testing::Test {
 protected:
  CompiledScript load(const testing::BodyFields& body) { return testing::loadListedScript(dir_, body); }

  testing::TempDir dir_;
};

TEST_F(ListingStreamTest, PiecesAreWholeLinesOfTheRenderedListing) {
  const CompiledScript script = load(longBody(3 * ListingIndex::kStride + 100));
  const std::string rendered = ListingPrinter::render(script);
  std::string streamed;
  std::size_t pieces = 0;
  const ListingPrinter::StreamResult result = ListingPrinter::stream(script, [&](std::string_view piece) {
    ++pieces;
    EXPECT_FALSE(piece.empty());
    EXPECT_EQ(piece.back(), '\n');
    // A piece may run past kPieceSize to finish its lines; the check allows 200 bytes for that.
    EXPECT_LE(piece.size(), ListingPrinter::kPieceSize + 200);
    streamed += piece;
    return true;
  });
  EXPECT_TRUE(result);
  EXPECT_FALSE(result.stopped);
  EXPECT_EQ(streamed, rendered);
  EXPECT_EQ(result.lines, linesOf(rendered).size());
  EXPECT_GT(pieces, 2u);
}

TEST_F(ListingStreamTest, ASinkThatSaysStopEndsTheListingAtOnce) {
  const CompiledScript script = load(longBody(3 * ListingIndex::kStride));
  std::size_t calls = 0;
  std::string received;
  const ListingPrinter::StreamResult result = ListingPrinter::stream(script, [&](std::string_view piece) {
    ++calls;
    // Assigned, not appended: with a single call expected, this is everything that was delivered.
    received = piece;
    return false;
  });
  // A stop is no error, so the result still tests true; stopped is what tells it from a full
  // listing.
  EXPECT_TRUE(result);
  EXPECT_TRUE(result.stopped);
  EXPECT_EQ(calls, 1u);
  EXPECT_EQ(result.lines, linesOf(received).size());
  EXPECT_EQ(received, ListingPrinter::render(script).substr(0, received.size()));
}

TEST_F(ListingStreamTest, RangesOfLinesFromAnyLine) {
  const CompiledScript script = load(longBody(3 * ListingIndex::kStride + 100));
  const std::vector<std::string> lines = linesOf(ListingPrinter::render(script));
  const ListingIndex index(script);
  // Line numbers below are shared between the index and lines, so a different count has to end the
  // test here.
  ASSERT_EQ(index.lineCount(), lines.size());
  EXPECT_EQ(index.error(), "");

  const auto streamLines = [&](std::uint64_t first, std::uint64_t count) {
    std::string text;
    const ListingPrinter::StreamResult result =
        ListingPrinter::streamLines(script, index, first, count, [&](std::string_view piece) {
          text += piece;
          return true;
        });
    EXPECT_TRUE(result);
    EXPECT_EQ(result.lines, linesOf(text).size());
    return text;
  };

  // The kinds of line a range can start at, found in the listing itself.
  const std::uint64_t last = lines.size() - 1;
  std::vector<std::uint64_t> firsts = {0, 1, 2, last - 1, last};
  for (std::uint64_t i = 0; i < lines.size(); ++i) {
    // The bound of 9 covers the seven lines of a labelled point and a few after them. Testing i >=
    // point.line first matters because the subtraction is unsigned and would wrap.
    const ListingIndex::Point& point = index.pointBefore(i);
    // The first lines of each point's instruction and those around them.
    if (i >= point.line && i - point.line < 9) firsts.push_back(i);
    if (i % 97 == 0) firsts.push_back(i);
  }
  bool emptyLine = false, headerLine = false, instructionLine = false;
  for (const std::uint64_t first : firsts) {
    emptyLine |= lines[first] == "\n";
    headerLine |= lines[first].starts_with("     \t; ");
    instructionLine |= lines[first].find(":\t") != std::string::npos;
    // From late starts 5000 runs past the end, where both sides give just the lines that are left.
    for (const std::uint64_t count : {1, 2, 7, 5000}) {
      SCOPED_TRACE("lines " + std::to_string(first) + " + " + std::to_string(count));
      EXPECT_EQ(streamLines(first, count), joined(lines, first, count));
    }
  }
  EXPECT_TRUE(emptyLine && headerLine && instructionLine);

  EXPECT_EQ(streamLines(0, lines.size()), joined(lines, 0, lines.size()));
  // last + UINT64_MAX would wrap to last - 1, so this fails if the end of the range is found by
  // plain addition.
  EXPECT_EQ(streamLines(last, UINT64_MAX), lines.back());
  EXPECT_EQ(streamLines(lines.size(), 1), "");
  EXPECT_EQ(streamLines(UINT64_MAX, UINT64_MAX), "");
  EXPECT_EQ(streamLines(5, 0), "");
}

TEST_F(ListingStreamTest, AListingThatStopsShortIsIndexedUpToItsLastLine) {
  testing::BodyFields body = longBody(ListingIndex::kStride + 10);
  body.code += "\x05\x01"s;  // add eax, imm32 without three of its bytes
  const CompiledScript script = load(body);
  const ListingPrinter::Result rendered = ListingPrinter::tryRender(script);
  ASSERT_FALSE(rendered);
  const std::vector<std::string> lines = linesOf(rendered.text);

  const ListingIndex index(script);
  EXPECT_EQ(index.lineCount(), lines.size());
  EXPECT_EQ(index.error(), rendered.error);

  std::string streamed;
  const ListingPrinter::StreamResult whole = ListingPrinter::stream(script, [&](std::string_view piece) {
    streamed += piece;
    return true;
  });
  EXPECT_EQ(streamed, rendered.text);
  EXPECT_EQ(whole.error, rendered.error);

  std::string tail;
  // Three lines are left and ten are asked for. The range ends at the last line and reports no
  // error, though streaming the whole listing does.
  const ListingPrinter::StreamResult range =
      ListingPrinter::streamLines(script, index, lines.size() - 3, 10, [&](std::string_view piece) {
        tail += piece;
        return true;
      });
  EXPECT_TRUE(range);  // the lines asked for are all there
  EXPECT_EQ(tail, joined(lines, lines.size() - 3, 3));
}

TEST_F(ListingStreamTest, EmptyCodeHasNoLines) {
  const CompiledScript script = load({});
  const ListingIndex index(script);
  EXPECT_EQ(index.lineCount(), 0u);
  EXPECT_EQ(index.error(), "");
  bool called = false;
  // The value of the assignment, true, is also the answer that asks for more, so a stray call is
  // recorded without being taken as a stop.
  const auto sink = [&](std::string_view) { return called = true; };
  EXPECT_EQ(ListingPrinter::stream(script, sink).lines, 0u);
  EXPECT_EQ(ListingPrinter::streamLines(script, index, 0, 10, sink).lines, 0u);
  EXPECT_FALSE(called);
}

}  // namespace
}  // namespace quorlc
