#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "listing/assembler.h"
#include "listing/int32_format.h"

namespace quorlc {

// One instruction form ready for decoding: how many opcode bytes it matched
// (0 for the fallback, whose operand is the byte at its own position), its
// operand and its text.
struct InstructionForm {
  std::size_t opcodeLength = 0;
  std::size_t operandSize = 0;
  bool relative = false;
  Int32Format text;
};

// The Assembler's patterns as arrays indexed by opcode bytes, so that matching
// an instruction is one or two array reads instead of map lookups.
class DecodeTable {
 public:
  explicit DecodeTable(const Assembler& assembler);

  // The form of the instruction at `bytes`, of which `available` (at least
  // one) lie inside the code: the two-byte key when two bytes are there and
  // it is one, else the one-byte key, else the fallback.
  const InstructionForm& match(const unsigned char* bytes, std::size_t available) const {
    if (available >= 2) {
      const std::uint16_t pair = pairs_[static_cast<std::size_t>(bytes[0]) << 8 | bytes[1]];
      if (pair != kNoForm) return forms_[pair];
    }
    return forms_[singles_[bytes[0]]];
  }

  // The most characters any form's text gives.
  std::size_t maxTextLength() const { return maxTextLength_; }

 private:
  static constexpr std::uint16_t kNoForm = 0xFFFF;

  std::vector<InstructionForm> forms_;
  std::vector<std::uint16_t> pairs_;  // by the two bytes, first byte high
  std::array<std::uint16_t, 256> singles_{};  // by the byte; the fallback where no key is
  std::size_t maxTextLength_ = 0;
};

// The table of the process-wide Assembler, both built on the first call,
// once even when several threads ask at once.
const DecodeTable& sharedDecodeTable();

}  // namespace quorlc
