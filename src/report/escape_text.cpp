/*
 * Turns raw bytes into escaped text one byte at a time: the letter table is tried first, then the
 * hex ranges, and what is left passes through unchanged.
 */
#include "report/escape_text.h"

#include <algorithm>
#include <array>

#include "text/text_format.h"

namespace quorlc {
namespace {

struct LetterEscape {
  std::uint8_t byte;
  char letter;
};

constexpr std::array<LetterEscape, 7> kLetterEscapes = {{
    {0x00, '0'}, {0x07, 'a'}, {0x08, 'b'}, {0x09, 't'}, {0x0A, 'n'}, {0x0D, 'r'}, {0x5C, '\\'},
}};

}  // namespace

std::string escapeByte(std::uint8_t byte) {
  const auto letter = std::find_if(kLetterEscapes.begin(), kLetterEscapes.end(),
                                   [byte](const LetterEscape& entry) { return entry.byte == byte; });
  if (letter != kLetterEscapes.end()) return {'\\', letter->letter};
  // Comes after the table lookup because the ranges overlap: 0x0A is also below 0x20 and would
  // otherwise come out as \x0a, not \n.
  if (byte < 0x20 || byte >= 0x80) return "\\x" + hexByte(byte);
  return std::string(1, static_cast<char>(byte));
}

std::string escapeText(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size());
  for (char byte : bytes) text += escapeByte(static_cast<std::uint8_t>(byte));
  return text;
}

}  // namespace quorlc
