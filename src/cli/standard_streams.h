#pragma once

#include <memory>
#include <streambuf>

#include "cli/console_buffer.h"

namespace quorlc {

// Sets up std::cout and std::cerr for the length of a run, so that the tool's
// bytes reach a file or pipe exactly as on every system, and its text reaches
// a console readable. On Windows a redirected stream is put in binary mode
// (no "\r" added before each "\n"), and a stream that is a console gets its
// UTF-8 shown as characters through the console's wide output, whatever the
// console's code page. Elsewhere nothing changes. The old state comes back,
// after a last flush, when the object goes away.
class StandardStreams {
 public:
  StandardStreams();
  StandardStreams(const StandardStreams&) = delete;
  StandardStreams& operator=(const StandardStreams&) = delete;
  ~StandardStreams();

  // True when std::cout now shows its text on a Windows console.
  bool outputIsConsole() const { return outConsole_ != nullptr; }

 private:
  std::unique_ptr<ConsoleBuffer> outConsole_;
  std::unique_ptr<ConsoleBuffer> errConsole_;
  std::streambuf* outSaved_ = nullptr;
  std::streambuf* errSaved_ = nullptr;
};

}  // namespace quorlc
