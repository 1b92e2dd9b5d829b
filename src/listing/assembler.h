#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "listing/instruction_pattern.h"

namespace quorlc {

// The instruction forms the code listing recognises, keyed by their opcode
// bytes (empty, one or two bytes; the empty key holds the fallback for bytes
// no other form matches). Lookups are exact matches of the whole key.
class Assembler {
 public:
  // Adds the rows of kInstructionRows in order.
  Assembler();
  virtual ~Assembler() = default;

  // Stores a pattern under `opcode`, replacing any pattern already there.
  // Throws std::invalid_argument when operandSize is not 0, 1, 2 or 4.
  void add(std::string_view opcode, std::string_view format, std::int32_t operandSize, bool relative);
  // Copies the pattern stored under exactly `opcode` into `pattern` and returns
  // true; returns false and leaves `pattern` as it was when there is none.
  bool find(std::string_view opcode, InstructionPattern& pattern) const;
  // find for the one-byte key `byte`.
  bool findByte(std::uint8_t byte, InstructionPattern& pattern) const;

  std::size_t size() const { return patterns_.size(); }
  // Every pattern under its opcode bytes, for building lookups of other shapes.
  const std::map<std::string, InstructionPattern, std::less<>>& patterns() const { return patterns_; }

 private:
  std::map<std::string, InstructionPattern, std::less<>> patterns_;
};

}  // namespace quorlc
