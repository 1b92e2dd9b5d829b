#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quorlc {

// Turns UTF-8 into UTF-16 as it arrives, piece by piece: a sequence cut off at
// the end of one piece is held back until the next piece completes it. Every
// maximal ill-formed subsequence (a stray continuation byte, a sequence cut
// short, an overlong form, a surrogate, a value past U+10FFFF) becomes one
// U+FFFD, as the Unicode standard recommends; characters past U+FFFF become
// surrogate pairs.
class Utf16Decoder {
 public:
  // Appends the UTF-16 form of `bytes` to `out`.
  void decode(std::string_view bytes, std::u16string& out);
  // Ends the text: a sequence still held back becomes U+FFFD.
  void finish(std::u16string& out);
  // True when a sequence is held back.
  bool holding() const { return needed_ != 0; }
  // True once any byte was not well-formed UTF-8.
  bool sawInvalid() const { return sawInvalid_; }

 private:
  void replace(std::u16string& out);

  char32_t code_ = 0;
  int needed_ = 0;  // continuation bytes still to come
  unsigned char lower_ = 0x80;
  unsigned char upper_ = 0xBF;
  bool sawInvalid_ = false;
};

// The whole of `text` in UTF-16; nothing when it is not well-formed UTF-8.
std::optional<std::u16string> utf16FromUtf8(std::string_view text);

// The whole of `text` in UTF-8; nothing when it holds an unpaired surrogate.
std::optional<std::string> utf8FromUtf16(std::u16string_view text);

}  // namespace quorlc
