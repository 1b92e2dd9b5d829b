#pragma once

#include <cstdint>
#include <string>

#include <quorlc/compiled_script.h>

namespace quorlc {

// Renders a script's machine code as an annotated assembly listing: one line
// per instruction headed by its position, a header line (after an empty line)
// for each state, command and event that begins at an instruction, and a
// function comment on an instruction whose operand refers to one. Writes
// nothing itself; the first request builds the process-wide Assembler, once
// even when several threads ask at once.
class ListingPrinter {
 public:
  // A listing and, when decoding had to stop, why.
  struct Result {
    std::string text;   // every instruction decoded before the one that failed
    std::string error;  // empty when the whole range was listed

    explicit operator bool() const { return error.empty(); }
  };

  // The listing of the whole code. Throws std::out_of_range as renderRange
  // does when the code ends inside an instruction.
  static std::string render(const CompiledScript& script);
  // The listing of the instructions from `start` up to `end`; empty when they
  // are equal. Throws std::out_of_range, naming the position, when decoding
  // would need a byte at or past the end of the code: an operand running past
  // it, a start beyond it, or an end that decoding from `start` never meets.
  static std::string renderRange(const CompiledScript& script, std::uint32_t start, std::uint32_t end);

  // render and renderRange without the exception: the instructions before the
  // failing one, with the message renderRange would throw.
  static Result tryRender(const CompiledScript& script);
  static Result tryRenderRange(const CompiledScript& script, std::uint32_t start, std::uint32_t end);
};

}  // namespace quorlc
