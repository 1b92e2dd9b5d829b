#pragma once

#include <array>
#include <functional>
#include <streambuf>
#include <string>
#include <string_view>

#include "platform/utf16_text.h"

namespace quorlc {

// A stream buffer that takes the tool's UTF-8 output and hands it on as UTF-16
// text, for a console that shows characters rather than bytes (Windows). A
// character split between two writes is held back until its end arrives, so
// it is never shown as two halves; bytes that are not UTF-8 show as U+FFFD.
class ConsoleBuffer : public std::streambuf {
 public:
  // Takes the text to show; false when it could not be shown.
  using Show = std::function<bool(std::u16string_view text)>;

  explicit ConsoleBuffer(Show show);
  ConsoleBuffer(const ConsoleBuffer&) = delete;
  ConsoleBuffer& operator=(const ConsoleBuffer&) = delete;
  // Shows what is still buffered, and a held-back partial character as U+FFFD.
  ~ConsoleBuffer() override;

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* bytes, std::streamsize count) override;
  int sync() override;

 private:
  bool pass(std::string_view bytes);
  bool drain();

  Show show_;
  Utf16Decoder decoder_;
  std::array<char, 4096> buffer_{};
  std::u16string converted_;
};

}  // namespace quorlc
