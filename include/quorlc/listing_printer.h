#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include <quorlc/compiled_script.h>
#include <quorlc/export.h>
#include <quorlc/listing_index.h>

namespace quorlc {

// Renders a script's machine code as an annotated assembly listing: one line
// per instruction headed by its position, a header line (after an empty line)
// for each state, command and event that begins at an instruction, and a
// function comment on an instruction whose operand refers to one. The listing
// is made in pieces: the stream functions hand them to a sink as they are
// made, in memory that does not grow with the code; render and renderRange
// collect them into one text. The first request builds the process-wide
// Assembler, once even when several threads ask at once.
class QUORLC_EXPORT ListingPrinter {
 public:
  // A listing and, when decoding had to stop, why.
  struct Result {
    std::string text;   // every instruction decoded before the one that failed
    std::string error;  // empty when the whole range was listed

    explicit operator bool() const { return error.empty(); }
  };

  // Receives the listing piece by piece: each piece is whole lines, at most
  // kPieceSize bytes and a line more. Returns false to end the listing there.
  using Sink = std::function<bool(std::string_view piece)>;
  static constexpr std::size_t kPieceSize = 64 * 1024;

  // How a streamed listing ended.
  struct StreamResult {
    std::uint64_t lines = 0;  // lines handed to the sink
    bool stopped = false;     // the sink asked to end
    std::string error;        // as in Result; the lines before the failing instruction were handed over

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

  // tryRender and tryRenderRange, in pieces to `sink`: the same bytes.
  static StreamResult stream(const CompiledScript& script, const Sink& sink);
  static StreamResult streamRange(const CompiledScript& script, std::uint32_t start, std::uint32_t end,
                                  const Sink& sink);
  // The lines from `first` (0 for the first line) to before `first + count`
  // of the whole listing, cut at its last line (at lineCount() of `index`,
  // which must be the index of `script`'s code), decoded from the point of
  // `index` nearest before them. Nothing when `first` is at or past the end.
  static StreamResult streamLines(const CompiledScript& script, const ListingIndex& index, std::uint64_t first,
                                  std::uint64_t count, const Sink& sink);
};

}  // namespace quorlc
