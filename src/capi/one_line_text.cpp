#include "capi/one_line_text.h"

#include <cstddef>
#include <cstdint>

#include "report/escape_text.h"
#include "text/text_format.h"

namespace quorlc {
namespace {

// The length of the valid UTF-8 sequence at the start of `text` (1 to 4),
// with its code point in `code`; 0 when the first byte starts none: a stray
// continuation byte, an overlong form, a surrogate, a code point past
// U+10FFFF or a sequence cut short.
std::size_t utf8Sequence(std::string_view text, std::uint32_t& code) {
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
  const std::uint8_t lead = byte(0);
  if (lead < 0x80) {
    code = lead;
    return 1;
  }
  // Lead bytes C0, C1 and F5 to FF start only overlong or too large forms.
  if (lead < 0xC2 || lead > 0xF4) return 0;
  const std::size_t length = lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  constexpr std::uint32_t kLowest[] = {0, 0, 0x80, 0x800, 0x10000};
  code = lead & (0x7Fu >> length);
  if (text.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    code = (code << 6) | (byte(i) & 0x3Fu);
  }
  if (code < kLowest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}

bool breaksLines(std::uint32_t code) { return (code >= 0x80 && code <= 0x9F) || code == 0x2028 || code == 0x2029; }

}  // namespace

std::string oneLineText(std::string_view text) {
  std::string line;
  line.reserve(text.size());
  while (!text.empty()) {
    std::uint32_t code = 0;
    const std::size_t length = utf8Sequence(text, code);
    if (length == 0 || code < 0x20) {
      line += escapeByte(static_cast<std::uint8_t>(text[0]));
      text.remove_prefix(1);
      continue;
    }
    if (code == 0x7F)  // printable to escapeByte, but a control character
      line += "\\x" + hexByte(0x7F);
    else if (breaksLines(code))
      line += "\\u" + hexByte(static_cast<std::uint8_t>(code >> 8)) + hexByte(static_cast<std::uint8_t>(code));
    else
      line.append(text.substr(0, length));
    text.remove_prefix(length);
  }
  return line;
}

}  // namespace quorlc
