#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <quorlc/compiled_script.h>
#include <quorlc/export.h>

namespace quorlc {

// Where the stretches of a script's listing begin: the line number and code
// position of every few thousandth instruction, found by decoding the whole
// code once without writing its text. From it, ListingPrinter::streamLines
// lists any range of lines starting at the nearest point before it, so a
// range costs a few thousand instructions at most, whatever the code's size.
// Its memory grows with the number of points only, 16 bytes each.
//
// An index describes the code it was made from: it is wrong for a script
// whose code changed since (setBody or setCode), and for any other script.
class QUORLC_EXPORT ListingIndex {
 public:
  // Instructions from one point to the next.
  static constexpr std::uint64_t kStride = 4096;

  // A line of the listing that is the first line of an instruction's lines
  // (its first header line, or the instruction line when it has none), and
  // the instruction's code position.
  struct Point {
    std::uint64_t line = 0;
    std::uint64_t position = 0;
  };

  // Decodes the whole code of `script`.
  explicit ListingIndex(const CompiledScript& script);

  // The lines of the whole listing, or of as much of it as decodes before an
  // instruction that runs past the end of the code.
  std::uint64_t lineCount() const { return lineCount_; }
  // Empty when the whole code lists; otherwise what ListingPrinter::tryRender
  // reports, and lineCount() counts the lines before that instruction.
  const std::string& error() const QUORLC_LIFETIMEBOUND { return error_; }
  // The last point at or before `line` (the first point for an empty listing).
  const Point& pointBefore(std::uint64_t line) const QUORLC_LIFETIMEBOUND;

 private:
  std::vector<Point> points_;
  std::uint64_t lineCount_ = 0;
  std::string error_;
};

}  // namespace quorlc
