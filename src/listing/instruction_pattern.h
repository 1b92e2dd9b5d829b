#pragma once

#include <cstdint>
#include <string>

namespace quorlc {

// How one instruction form is shown: `format` is printf-style text with one
// integer conversion where the operand goes (none when operandSize is 0);
// `operandSize` operand bytes follow the opcode bytes, little-endian; a
// `relative` operand is a displacement from the end of the instruction and is
// shown as the target position.
struct InstructionPattern {
  std::string format;
  std::int32_t operandSize = 0;
  bool relative = false;

  friend bool operator==(const InstructionPattern&, const InstructionPattern&) = default;
};

}  // namespace quorlc
