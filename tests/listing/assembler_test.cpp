/*
 * Checks the instruction table and the Assembler that is filled from it. A key of zero, one or two
 * opcode bytes leads to a pattern: the text format, the operand size and whether the operand is
 * relative. The table test guards properties the lookup and the printer depend on, and the
 * Assembler tests cover exact lookup, replacement and rejected operand sizes.
 */
#include "listing/assembler.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>

#include "listing/instruction_table.h"
#include "listing/int32_format.h"

namespace quorlc {
namespace {

using namespace std::string_literals;

TEST(InstructionTableTest, KeysAndConversionsFitTheirOperands) {
  std::set<std::string_view> keys;
  std::size_t byLength[3] = {};
  for (const InstructionRow& row : kInstructionRows) {
    SCOPED_TRACE(std::string(row.format));
    EXPECT_TRUE(keys.insert(row.opcode).second) << "duplicate key";
    // Must stop the test on failure, because the size is the index into the three counters on the
    // next line.
    ASSERT_LE(row.opcode.size(), 2u);
    ++byLength[row.opcode.size()];
    EXPECT_EQ(int32ConversionCount(row.format), row.operandSize == 0 ? 0 : 1);
  }
  EXPECT_EQ(byLength[0], 1u);
  EXPECT_EQ(byLength[1], 25u);
  EXPECT_EQ(byLength[2], 35u);

  // The printer tries two bytes before one, so a one-byte key must not begin a
  // two-byte key.
  for (std::string_view key : keys) {
    if (key.size() == 2) {
      // For example, 0F 84 is a key, so 0F alone must not be one. The mask keeps a byte such as 89
      // from printing as a sign-extended negative number.
      EXPECT_FALSE(keys.contains(key.substr(0, 1))) << "0x" << std::hex << (key[0] & 0xFF);
    }
  }

  Assembler assembler;
  // Adding an existing key replaces it, so the sizes agree only if no two rows share a key.
  EXPECT_EQ(assembler.size(), kInstructionRows.size());
}

TEST(AssemblerTest, FindsExactKeysOnly) {
  struct Case {
    const char* name;
    std::string opcode;
    bool found;
    InstructionPattern expected;  // when found
  };
  // The s suffix matters where an opcode contains a zero byte: without it, "\x05\x00" would shrink
  // to the one-byte key 05 and be found.
  const Case cases[] = {
      {"empty key is the fallback", "", true, {"db      %i", 1, false}},
      {"one-byte key", "\x05", true, {"add     eax, %i", 4, false}},
      {"two-byte relative key", "\x0F\x84", true, {"jz      %i", 4, true}},
      {"32-bit displacement form", "\x89\x86", true, {"mov     [esi%+i], eax", 4, false}},
      {"8-bit displacement form shares the text", "\x89\x46", true, {"mov     [esi%+i], eax", 1, false}},
      {"0F alone is no key", "\x0F", false, {}},
      {"two bytes that are no key", "\x05\x00"s, false, {}},
      {"three bytes", "\x0F\x84\x00"s, false, {}},
  };
  const Assembler assembler;
  // Differs from each expected pattern, so the checks show both that a hit fills in the pattern
  // and that a miss leaves it unchanged.
  const InstructionPattern untouched{"untouched", 2, true};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InstructionPattern pattern = untouched;
    ASSERT_EQ(assembler.find(c.opcode, pattern), c.found);
    EXPECT_EQ(pattern, c.found ? c.expected : untouched);
    // findByte must agree with find for a one-byte opcode, on a miss such as 0F as well as on a
    // hit.
    if (c.opcode.size() == 1) {
      InstructionPattern byByte = untouched;
      EXPECT_EQ(assembler.findByte(static_cast<std::uint8_t>(c.opcode[0]), byByte), c.found);
      EXPECT_EQ(byByte, pattern);
    }
  }
}

TEST(AssemblerTest, AddReplacesAnExistingKeyAndRejectsOddOperandSizes) {
  Assembler assembler;
  const std::size_t size = assembler.size();
  assembler.add("\xC3", "ret     %i", 2, false);
  // An unchanged size shows that C3 was already a key and was replaced; 90 below is new and raises
  // the size by one.
  EXPECT_EQ(assembler.size(), size);
  InstructionPattern pattern;
  ASSERT_TRUE(assembler.findByte(0xC3, pattern));
  EXPECT_EQ(pattern, (InstructionPattern{"ret     %i", 2, false}));

  assembler.add("\x90", "nop", 0, false);
  EXPECT_EQ(assembler.size(), size + 1);

  EXPECT_THROW(assembler.add("\x90", "nop", 3, false), std::invalid_argument);
  EXPECT_THROW(assembler.add("\x90", "nop", -1, false), std::invalid_argument);
  // The rejected calls must leave the earlier entry for 90 in place, with its operand size still
  // 0.
  ASSERT_TRUE(assembler.findByte(0x90, pattern));
  EXPECT_EQ(pattern.operandSize, 0);
}

}  // namespace
}  // namespace quorlc
