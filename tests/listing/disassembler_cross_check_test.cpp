// Checks the instruction table against an independent disassembler: every
// form is assembled with a sample operand into one stretch of code, which is
// listed by ListingPrinter and decoded by objdump. For each instruction the two
// must agree on where it starts (so on the opcode and operand sizes) and on
// its operands: registers, memory or immediate, and the operand value or jump
// target. Mnemonics are not compared; the table has its own (jz, retn).
// Skipped where objdump is not installed.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "listing/instruction_table.h"
#include "listing/listed_script.h"
#include <quorlc/listing_printer.h>

namespace quorlc {
namespace {

constexpr const char* kObjdump = "/usr/bin/objdump";

struct Decoded {
  std::uint32_t position;
  std::string text;
};

// Sample operands: negative where the processor sign-extends, so that a wrong
// width or sign shows. retn's 16-bit immediate is unsigned to the processor
// and shown signed by the table, so its sample stays below 0x8000.
std::string sampleOperand(std::int32_t size) {
  switch (size) {
    case 1:
      return "\xF8";  // -8
    case 2:
      return "\x08\x01";  // 264
    case 4:
      return "\x85\xFF\xFF\xFF";  // -123
    default:
      return "";
  }
}

// The operands of an instruction text in one spelling: no mnemonic, no spaces,
// size keywords or '$', and each number as its value modulo 2^32 in decimal, so
// that "[ebp-0x8]" and "[ebp-8]", or "0xfffffff8" and "-8", compare equal as
// the 32-bit processor reads them.
std::string canonicalOperands(const std::string& text) {
  std::string operands = text.substr(std::min(text.find(' '), text.size()));
  operands = std::regex_replace(operands, std::regex("DWORD PTR |[ $]"), "");
  static const std::regex kNumber("([+-]?)(0x[0-9a-f]+|[0-9A-F]{8}h|[0-9]+)");
  std::string result;
  auto last = operands.cbegin();
  for (std::sregex_iterator it(operands.cbegin(), operands.cend(), kNumber), end; it != end; ++it) {
    const std::smatch& m = *it;
    result.append(last, m[0].first);
    const std::string digits = m[2];
    const long long magnitude = digits.starts_with("0x") ? std::stoll(digits.substr(2), nullptr, 16)
                                : digits.ends_with("h")  ? std::stoll(digits, nullptr, 16)
                                                         : std::stoll(digits);
    const auto value = static_cast<std::uint32_t>(m[1] == "-" ? -magnitude : magnitude);
    // A sign after a register is an addition; elsewhere it belongs to the number.
    if (m[1].length() > 0 && m[0].first != operands.cbegin() && std::isalpha(*(m[0].first - 1))) result += '+';
    result += std::to_string(value);
    last = m[0].second;
  }
  result.append(last, operands.cend());
  return result;
}

// The instruction lines of `text`: `line` captures the position, written in
// `base`, and the instruction text.
std::vector<Decoded> instructionLines(const std::string& text, const std::regex& line, int base) {
  std::vector<Decoded> decoded;
  std::istringstream lines(text);
  std::smatch m;
  for (std::string l; std::getline(lines, l);)
    if (std::regex_match(l, m, line))
      decoded.push_back({static_cast<std::uint32_t>(std::stoul(m[1], nullptr, base)), m[2]});
  return decoded;
}

TEST(DisassemblerCrossCheckTest, EveryFormDecodesAsObjdumpDecodesIt) {
#ifdef _WIN32
  // The listing is the same on every system; it is checked where objdump runs natively.
  GTEST_SKIP() << "objdump is a program of the build system, not of Windows";
#endif
  if (!std::filesystem::exists(kObjdump)) GTEST_SKIP() << kObjdump << " is not installed";

  testing::BodyFields body;
  for (const InstructionRow& row : kInstructionRows)
    if (!row.opcode.empty()) body.code += std::string(row.opcode) + sampleOperand(row.operandSize);

  const testing::TempDir dir;
  const std::vector<Decoded> listed = instructionLines(ListingPrinter::render(testing::loadListedScript(dir, body)),
                                                       std::regex(R"(^ *([0-9]+):\t(.*)$)"), 10);

  const std::string codeFile = dir.file("code.bin");
  const std::string outputFile = dir.file("objdump.txt");
  testing::writeFile(codeFile, body.code);
  const std::string command =
      std::string(kObjdump) + " -D -b binary -m i386 -M intel '" + codeFile + "' > '" + outputFile + "'";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  const std::vector<Decoded> reference =
      instructionLines(testing::readFile(outputFile), std::regex(R"(^ *([0-9a-f]+):\t[0-9a-f ]+\t(.*?) *$)"), 16);

  for (std::size_t i = 0; i < std::min(listed.size(), reference.size()); ++i) {
    SCOPED_TRACE(listed[i].text + " / " + reference[i].text);
    // Once the lengths disagree, every later instruction would differ too.
    ASSERT_EQ(listed[i].position, reference[i].position)
        << "the instruction before has the wrong length: " << (i > 0 ? listed[i - 1].text : "none");
    EXPECT_EQ(canonicalOperands(listed[i].text), canonicalOperands(reference[i].text));
  }
  EXPECT_EQ(listed.size(), kInstructionRows.size() - 1);
  EXPECT_EQ(reference.size(), listed.size());
}

}  // namespace
}  // namespace quorlc
