#include <quorlc/listing_printer.h>

#include <cstddef>
#include <set>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "listing/assembler.h"
#include "listing/int32_format.h"
#include "text/text_format.h"

namespace quorlc {

namespace {

const Assembler& sharedAssembler() {
  static const Assembler assembler;
  return assembler;
}

void appendHeaders(std::string& text, std::string_view label, const std::set<std::uint32_t>& numbers) {
  for (std::uint32_t number : numbers) {
    text += "\n     \t; ";
    text += label;
    text += decimalText(number);
    text += '\n';
  }
}

// Finds the form at `position`, which lies inside the code, and returns the
// length of its opcode: 2 or 1, or 0 for the fallback, whose operand is the
// byte at `position` itself.
std::size_t matchOpcode(std::string_view code, std::size_t position, InstructionPattern& pattern) {
  const Assembler& assembler = sharedAssembler();
  if (code.size() - position >= 2 && assembler.find(code.substr(position, 2), pattern)) return 2;
  if (assembler.findByte(static_cast<std::uint8_t>(code[position]), pattern)) return 1;
  assembler.find({}, pattern);  // the empty key is always in the table
  return 0;
}

// The little-endian operand of `size` bytes (0, 1, 2 or 4) at `position`,
// sign-extended from its top byte.
std::int32_t readOperand(std::string_view code, std::size_t position, std::int32_t size) {
  std::uint32_t value = 0;
  for (std::int32_t i = size; i-- > 0;) value = value << 8 | static_cast<unsigned char>(code[position + i]);
  switch (size) {
    case 1:
      return static_cast<std::int8_t>(value);
    case 2:
      return static_cast<std::int16_t>(value);
    default:
      return static_cast<std::int32_t>(value);
  }
}

}  // namespace

std::string ListingPrinter::render(const CompiledScript& script) {
  return renderRange(script, 0, static_cast<std::uint32_t>(script.code().size()));
}

std::string ListingPrinter::renderRange(const CompiledScript& script, std::uint32_t start, std::uint32_t end) {
  Result listing = tryRenderRange(script, start, end);
  if (!listing) throw std::out_of_range(listing.error);
  return std::move(listing.text);
}

ListingPrinter::Result ListingPrinter::tryRender(const CompiledScript& script) {
  return tryRenderRange(script, 0, static_cast<std::uint32_t>(script.code().size()));
}

ListingPrinter::Result ListingPrinter::tryRenderRange(const CompiledScript& script, std::uint32_t start,
                                                      std::uint32_t end) {
  sharedAssembler();  // built on the first request, even one that lists nothing
  Result listing;
  std::string& text = listing.text;
  const std::string_view code = script.code();
  InstructionPattern pattern;
  std::size_t position = start;
  while (position != end) {
    if (position >= code.size()) {
      listing.error = "code listing: no instruction at position " + std::to_string(position) +
                      ": the code ends at position " + std::to_string(code.size()) + " before the end position " +
                      std::to_string(end) + " is met";
      return listing;
    }
    // Where the instruction's lines begin, so that one that fails leaves none.
    const std::size_t instructionStart = text.size();

    if (const auto labels = script.entryLabels().find(static_cast<std::uint32_t>(position));
        labels != script.entryLabels().end()) {
      appendHeaders(text, "state State", labels->second.states);
      // At the start of the code only states are announced.
      if (position != 0) {
        appendHeaders(text, "command Command", labels->second.commands);
        appendHeaders(text, "event Event", labels->second.events);
      }
    }
    text += formatInt32("%5i:\t", static_cast<std::int32_t>(position));

    const std::size_t operandPosition = position + matchOpcode(code, position, pattern);
    const auto operandSize = static_cast<std::size_t>(pattern.operandSize);
    if (operandSize > code.size() - operandPosition) {
      text.resize(instructionStart);
      listing.error = "code listing: the operand of the instruction at position " + std::to_string(position) +
                      " runs past the end of the code at position " + std::to_string(code.size());
      return listing;
    }
    const std::size_t next = operandPosition + operandSize;
    std::int32_t value = readOperand(code, operandPosition, pattern.operandSize);
    // Jump and call targets wrap in 32 bits, as the processor computes them.
    if (pattern.relative)
      value = static_cast<std::int32_t>(static_cast<std::uint32_t>(value) + static_cast<std::uint32_t>(next));
    text += formatInt32(pattern.format, value);

    if (const auto function = script.functionRefs().find(static_cast<std::uint32_t>(operandPosition));
        function != script.functionRefs().end()) {
      text += "\t; Function";
      text += decimalText(function->second);
    }
    text += '\n';
    position = next;
  }
  return listing;
}

}  // namespace quorlc
