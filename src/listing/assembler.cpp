/*
 * Fills a map from opcode bytes to instruction patterns out of kInstructionRows and answers
 * exact-key lookups in it.
 */
#include "listing/assembler.h"

#include <stdexcept>

#include "listing/instruction_table.h"

namespace quorlc {

Assembler::Assembler() {
  for (const InstructionRow& row : kInstructionRows) add(row.opcode, row.format, row.operandSize, row.relative);
}

void Assembler::add(std::string_view opcode, std::string_view format, std::int32_t operandSize, bool relative) {
  // The listing decodes operands of these widths only.
  if (operandSize != 0 && operandSize != 1 && operandSize != 2 && operandSize != 4)
    throw std::invalid_argument("operand size " + std::to_string(operandSize) + " is not 0, 1, 2 or 4");
  // For a repeated opcode the later pattern wins, so a call after construction can override a
  // table row.
  patterns_.insert_or_assign(std::string(opcode), InstructionPattern{std::string(format), operandSize, relative});
}

bool Assembler::find(std::string_view opcode, InstructionPattern& pattern) const {
  const auto it = patterns_.find(opcode);
  if (it == patterns_.end()) return false;
  pattern = it->second;
  return true;
}

bool Assembler::findByte(std::uint8_t byte, InstructionPattern& pattern) const {
  // The key has length 1 even for byte 0, so it never meets the empty fallback key.
  const char key = static_cast<char>(byte);
  return find(std::string_view(&key, 1), pattern);
}

}  // namespace quorlc
