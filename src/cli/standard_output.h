#pragma once

#include <array>
#include <ostream>
#include <streambuf>

namespace quorlc {

// The tool's standard output, written straight to the system's descriptor so
// that a write that fails is known, with the system's reason, instead of being
// lost: the C library's stream would only go quietly bad. Once a write fails,
// the stream is put in its fail state (never bad, so nothing is thrown), the
// rest of the output is dropped and the run goes on to its end; a long output
// such as the listing sees the state and stops early. Writing to a pipe whose
// reader has gone away fails like any other write, instead of ending the
// process by a signal.
class StandardOutput {
 public:
  StandardOutput();
  StandardOutput(const StandardOutput&) = delete;
  StandardOutput& operator=(const StandardOutput&) = delete;

  // Where the run writes. An exception thrown while writing to it (out of
  // memory) reaches the caller instead of leaving the stream bad.
  std::ostream& stream() { return stream_; }

  // Writes out what is still buffered and gives the exit status: `status`
  // when every byte was written; otherwise 1, after the line "error: cannot
  // write standard output: <reason>" on `err`, or without a word when the
  // reader of a pipe went away, as when `| head` has read its lines.
  int finish(int status, std::ostream& err);

 private:
  class Buffer : public std::streambuf {
   public:
    // A failed write puts `stream` in its fail state.
    explicit Buffer(std::ostream& stream);
    // The errno of the first write that failed, 0 while none has.
    int failure() const { return failure_; }

   protected:
    int_type overflow(int_type c) override;
    int sync() override;

   private:
    void writeOut();

    std::array<char, 16 * 1024> bytes_{};
    int failure_ = 0;
    std::ostream& stream_;
  };

  std::ostream stream_;
  Buffer buffer_;
};

}  // namespace quorlc
