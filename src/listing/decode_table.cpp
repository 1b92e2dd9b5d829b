/*
 * Flattens the Assembler's pattern map into a list of forms and two index arrays, one for single
 * bytes and one for byte pairs. The constructor does all the work; later lookups only read the
 * arrays.
 */
#include "listing/decode_table.h"

#include <algorithm>
#include <stdexcept>

namespace quorlc {

DecodeTable::DecodeTable(const Assembler& assembler) : pairs_(std::size_t{1} << 16, kNoForm) {
  const auto& patterns = assembler.patterns();
  // Indexes are 16 bits wide and 0xFFFF stands for no form, so at most 65534 patterns are
  // accepted.
  if (patterns.size() >= kNoForm) throw std::length_error("too many instruction forms to index");
  std::uint16_t fallback = kNoForm;
  forms_.reserve(patterns.size());
  singles_.fill(kNoForm);
  for (const auto& entry : patterns) {
    const std::string& opcode = entry.first;
    const InstructionPattern& pattern = entry.second;
    // The listing matches keys of at most two bytes; longer ones would only take room.
    if (opcode.size() > 2) continue;
    const auto index = static_cast<std::uint16_t>(forms_.size());
    // A format that takes no single int writes nothing, as formatInt32 does.
    forms_.push_back({opcode.size(), static_cast<std::size_t>(pattern.operandSize), pattern.relative,
                      Int32Format::parse(pattern.format).value_or(Int32Format{})});
    maxTextLength_ = std::max(maxTextLength_, forms_.back().text.maxLength());
    const auto byte = [&](std::size_t i) { return static_cast<std::size_t>(static_cast<unsigned char>(opcode[i])); };
    if (opcode.empty()) {
      fallback = index;
    } else if (opcode.size() == 1) {
      singles_[byte(0)] = index;
    } else {
      // The bytes 0x0F 0x84 land in slot 0x0F84, which is 3972.
      pairs_[byte(0) << 8 | byte(1)] = index;
    }
  }
  if (fallback == kNoForm) throw std::logic_error("the instruction forms have no fallback");
  // match reads singles_ without a check, so free slots must hold the fallback; pairs_ keeps
  // kNoForm, which sends match on to the first byte alone.
  std::replace(singles_.begin(), singles_.end(), kNoForm, fallback);
}

const DecodeTable& sharedDecodeTable() {
  static const Assembler assembler;
  static const DecodeTable table(assembler);
  return table;
}

}  // namespace quorlc
