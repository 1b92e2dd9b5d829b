/*
 * Compares the text ListingPrinter makes of a script's machine code with listings written out in
 * full. Each test fills a BodyFields with code bytes, label positions and function references,
 * turns it into a CompiledScript through the fixture's load, and renders it whole or over a range
 * of positions. Ranges that cannot be decoded to their end are run through both the throwing and
 * the error-returning call, which must agree. labelledBody and kLabelledListing are a matched pair
 * used by several tests, so a change to one needs the same change in the other.
 */
#include <quorlc/listing_printer.h>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "listing/listed_script.h"

namespace quorlc {
namespace {

using namespace std::string_literals;
using testing::BodyFields;
using testing::loadListedScript;

// Code 55 89 E5 C3 with labels on every instruction: state 1 and command 0
// and event 0 at position 0, events 1-3 at 1, states 0 and 2, command 1 and
// event 4 at 3.
BodyFields bodyWith(std::string code, std::vector<std::uint32_t> states = {}, std::vector<std::uint32_t> events = {},
                    std::vector<std::pair<std::uint32_t, std::uint32_t>> functionRefs = {}) {
  // Commands stay empty; a test that needs them fills a BodyFields itself, as labelledBody does. A
  // reference pairs a code position with a function number: {1, 7} puts Function7 on the call at
  // 0, whose operand starts at 1.
  BodyFields body;
  body.code = std::move(code);
  body.states = std::move(states);
  body.events = std::move(events);
  body.functionRefs = std::move(functionRefs);
  return body;
}

BodyFields labelledBody() {
  BodyFields body;
  body.code = "\x55\x89\xE5\xC3";
  // The index is the label's number and the value its position. States 0 and 2 share position 3
  // while state 1 sits at 0, so the positions are not in ascending order.
  body.states = {3, 0, 3};
  body.commands = {{0, {}}, {3, {}}};
  body.events = {0, 1, 1, 1, 3};
  return body;
}

// Command0 and Event0 have no line because their position is 0, while State1 at the same position
// has one. Nothing is listed at 2, the second byte of the two-byte mov.
const std::string kLabelledListing =
    "\n     \t; state State1\n"
    "    0:\tpush    ebp\n"
    "\n     \t; event Event1\n"
    "\n     \t; event Event2\n"
    "\n     \t; event Event3\n"
    "    1:\tmov     ebp, esp\n"
    "\n     \t; state State0\n"
    "\n     \t; state State2\n"
    "\n     \t; command Command1\n"
    "\n     \t; event Event4\n"
    "    3:\tret\n";

class ListingPrinterTest : public ::testing::Test {
 protected:
  CompiledScript load(const BodyFields& body) { return loadListedScript(dir_, body); }

  testing::TempDir dir_;
};

TEST_F(ListingPrinterTest, RendersWholeCode) {
  struct Case {
    const char* name;
    BodyFields body;
    std::string listing;
  };
  // A call or jump target is the position after the instruction plus the signed operand, kept to
  // 32 bits. The jg at 15 is 6 bytes long with operand -27, so 15 + 6 - 27 = -6; the jmp at 21
  // gives 21 + 5 + 2147483647, which wraps to -2147483623. An s suffix on one piece of a joined
  // literal covers all of it; without it the string would end at the first zero byte.
  const Case cases[] = {
      {"empty code", {}, ""},
      {"state at position 0", bodyWith("\x55\x89\xE5\xC3", {0}),
       "\n     \t; state State0\n"
       "    0:\tpush    ebp\n"
       "    1:\tmov     ebp, esp\n"
       "    3:\tret\n"},
      // Commands and events at position 0 get no header; elsewhere states,
      // commands and events follow in that order, each in ascending order.
      {"headers at 0 and elsewhere", labelledBody(), kLabelledListing},
      {"label inside an instruction is not shown", bodyWith("\xB8\x01\x00\x00\x00\xC3"s, {2}, {5}),
       "    0:\tmov     eax, 1\n"
       "\n     \t; event Event0\n"
       "    5:\tret\n"},
      // The comment goes to the instruction whose operand position (right after
      // its opcode) is the reference's, even one without operand bytes; the
      // middle of an operand is no such position.
      {"function comments at operand positions",
       bodyWith("\xE8\xFB\xFF\xFF\xFF\xC3\xC3", {}, {}, {{1, 7}, {3, 8}, {6, 9}}),
       "    0:\tcall    $+0\t; Function7\n"
       "    5:\tret\t; Function9\n"
       "    6:\tret\n"},
      {"relative targets forward, backward and wrapping",
       bodyWith("\xE8\xFB\xFF\xFF\xFF"
                "\x40\x40\x40\x40\x40"
                "\xE9\x00\x00\x00\x00"s
                "\x0F\x8F\xE5\xFF\xFF\xFF"
                "\xE9\xFF\xFF\xFF\x7F"
                "\xE8\xE0\xFF\xFF\xFF"),
       "    0:\tcall    $+0\n"
       "    5:\tinc     eax\n"
       "    6:\tinc     eax\n"
       "    7:\tinc     eax\n"
       "    8:\tinc     eax\n"
       "    9:\tinc     eax\n"
       "   10:\tjmp     15\n"
       "   15:\tjg      -6\n"
       "   21:\tjmp     -2147483623\n"
       "   26:\tcall    $-1\n"},
      {"signed 8, 16 and 32-bit operands",
       bodyWith("\x8B\x45\xF8"
                "\x89\x45\x08"
                "\x83\xEC\x80"
                "\xC2\xFF\xFF"
                "\xC2\x00\x80"s
                "\xC2\x08\x00"s
                "\xB8\x00\x00\x00\x80"s
                "\x25\xFF\x00\x00\x00"s
                "\x25\xFE\xFF\xFF\xFF"
                "\x89\x86\xFC\xFF\xFF\xFF"),
       "    0:\tmov     eax, [ebp-8]\n"
       "    3:\tmov     [ebp+8], eax\n"
       "    6:\tsub     esp, -128\n"
       "    9:\tretn    -1\n"
       "   12:\tretn    -32768\n"
       "   15:\tretn    8\n"
       "   18:\tmov     eax, -2147483648\n"
       "   23:\tand     eax, 000000FFh\n"
       "   28:\tand     eax, FFFFFFFEh\n"
       "   33:\tmov     [esi-4], eax\n"},
      // 0F is a key only with its second byte; the fallback's operand is the
      // byte at its own position.
      {"unmatched bytes", bodyWith("\xFF\x80\x0F\x00\x0F"s, {}, {}, {{1, 3}}),
       "    0:\tdb      -1\n"
       "    1:\tdb      -128\t; Function3\n"
       "    2:\tdb      15\n"
       "    3:\tdb      0\n"
       "    4:\tdb      15\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CompiledScript script = load(c.body);
    EXPECT_EQ(ListingPrinter::render(script), c.listing);
  }
}

TEST_F(ListingPrinterTest, RendersRangesFromAnyInstruction) {
  const CompiledScript script = load(labelledBody());
  EXPECT_EQ(ListingPrinter::renderRange(script, 0, 4), kLabelledListing);
  // The end is exclusive: the ret at 3 stays out, and so do the four headers that belong to it.
  EXPECT_EQ(ListingPrinter::renderRange(script, 1, 3),
            "\n     \t; event Event1\n"
            "\n     \t; event Event2\n"
            "\n     \t; event Event3\n"
            "    1:\tmov     ebp, esp\n");
  // Labels keep their numbers when the listing starts midway: the range from 3 still shows State0,
  // State2, Command1 and Event4.
  const std::string fromThree = kLabelledListing.substr(kLabelledListing.find("\n     \t; state State0"));
  EXPECT_EQ(ListingPrinter::renderRange(script, 3, 4), fromThree);
  // Position 2 is inside the mov, but an empty range decodes nothing and so does not fail.
  EXPECT_EQ(ListingPrinter::renderRange(script, 2, 2), "");
  EXPECT_EQ(ListingPrinter::renderRange(script, 9, 9), "");  // nothing to decode, so nothing to read
}

// renderRange throws; tryRenderRange keeps the instructions listed before the
// failing one, none of the failing one's lines, and the same message.
TEST_F(ListingPrinterTest, RefusesToReadPastTheCode) {
  struct Case {
    const char* name;
    std::string code;
    std::vector<std::uint32_t> states;
    std::uint32_t start;
    std::uint32_t end;
    // Looked for as part of the text; the blank or colon after the number keeps position 1 from
    // matching 10.
    const char* message;  // names the position
    std::string partial;
  };
  // A range is complete only when the walk lands exactly on its end. From 0 to 1 over a two-byte
  // mov it goes 0, 2, 3 and fails at 3, where the code ends; from 1 to 0 it goes 1, 2 and fails at
  // 2. The 05 at position 1 needs four operand bytes and has one, so its State1 header is dropped
  // with it.
  const Case cases[] = {
      {"32-bit operand past the end", "\x40\x05\x01", {}, 0, 3, "instruction at position 1 ",
       "    0:\tinc     eax\n"},
      {"failing instruction with a header", "\x40\x05\x01", {0, 1}, 0, 3, "instruction at position 1 ",
       "\n     \t; state State0\n"
       "    0:\tinc     eax\n"},
      {"8-bit operand after a two-byte opcode missing", "\x8B\x45", {}, 0, 2, "instruction at position 0 ", ""},
      {"16-bit operand cut short", "\xC2\x08", {}, 0, 2, "instruction at position 0 ", ""},
      {"start beyond the code", "\x40\x40", {}, 3, 4, "no instruction at position 3:", ""},
      {"end beyond the code", "\x40\x40", {}, 0, 5, "no instruction at position 2:",
       "    0:\tinc     eax\n"
       "    1:\tinc     eax\n"},
      {"end before start", "\x40\x40", {}, 1, 0, "no instruction at position 2:", "    1:\tinc     eax\n"},
      {"end inside an instruction", "\x89\xE5\xC3", {}, 0, 1, "no instruction at position 3:",
       "    0:\tmov     ebp, esp\n"
       "    2:\tret\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CompiledScript script = load(bodyWith(c.code, c.states));
    std::string thrown;
    try {
      ListingPrinter::renderRange(script, c.start, c.end);
      ADD_FAILURE() << "no out_of_range";
    } catch (const std::out_of_range& e) {
      thrown = e.what();
    }
    EXPECT_NE(thrown.find(c.message), std::string::npos) << thrown;

    const ListingPrinter::Result listing = ListingPrinter::tryRenderRange(script, c.start, c.end);
    EXPECT_FALSE(listing);
    EXPECT_EQ(listing.error, thrown);
    EXPECT_EQ(listing.text, c.partial);
  }
}

TEST_F(ListingPrinterTest, TryRenderListsWholeCodeWithoutError) {
  const CompiledScript script = load(labelledBody());
  const ListingPrinter::Result listing = ListingPrinter::tryRender(script);
  EXPECT_TRUE(listing);
  EXPECT_EQ(listing.text, kLabelledListing);
  EXPECT_EQ(listing.error, "");
}

}  // namespace
}  // namespace quorlc
