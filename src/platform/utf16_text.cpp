/*
 * Converts text between UTF-8 and UTF-16. The decoder keeps the partial code point, the number of
 * bytes still due and the range allowed for the next byte between calls, so a sequence may span
 * pieces, and finish has to follow the last piece for a cut-off sequence to be noticed.
 * utf16FromUtf8 runs one decoder over the whole text and rejects the result if anything was
 * replaced, while utf8FromUtf16 stops at the first unpaired surrogate.
 */
#include "platform/utf16_text.h"

namespace quorlc {
namespace {

constexpr char16_t kReplacement = 0xFFFD;

void appendCodePoint(char32_t code, std::u16string& out) {
  if (code < 0x10000) {
    out += static_cast<char16_t>(code);
    return;
  }
  // U+1F600 leaves 0xF600 here: its upper ten bits, 0x3D, give 0xD83D and its lower ten, 0x200,
  // give 0xDE00.
  code -= 0x10000;
  out += static_cast<char16_t>(0xD800 + (code >> 10));
  out += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
}

void appendUtf8(char32_t code, std::string& out) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

}  // namespace

void Utf16Decoder::replace(std::u16string& out) {
  out += kReplacement;
  sawInvalid_ = true;
  code_ = 0;
  needed_ = 0;
  // A failed second byte after E0, ED, F0 or F4 leaves the range narrowed, which would wrongly
  // reject bytes of the next sequence.
  lower_ = 0x80;
  upper_ = 0xBF;
}

void Utf16Decoder::decode(std::string_view bytes, std::u16string& out) {
  for (std::size_t at = 0; at < bytes.size();) {
    const auto byte = static_cast<unsigned char>(bytes[at]);
    if (needed_ == 0) {
      ++at;
      if (byte < 0x80) {
        out += static_cast<char16_t>(byte);
      } else if (byte >= 0xC2 && byte <= 0xDF) {
        needed_ = 1;
        code_ = byte & 0x1F;
      } else if (byte >= 0xE0 && byte <= 0xEF) {
        // The second byte's range rules out overlong forms (E0) and surrogates (ED).
        if (byte == 0xE0) lower_ = 0xA0;
        if (byte == 0xED) upper_ = 0x9F;
        needed_ = 2;
        code_ = byte & 0x0F;
      } else if (byte >= 0xF0 && byte <= 0xF4) {
        // Likewise overlong forms (F0) and values past U+10FFFF (F4).
        if (byte == 0xF0) lower_ = 0x90;
        if (byte == 0xF4) upper_ = 0x8F;
        needed_ = 3;
        code_ = byte & 0x07;
      } else {
        replace(out);
      }
      continue;
    }
    if (byte < lower_ || byte > upper_) {
      // The sequence so far is one ill-formed subsequence; this byte starts afresh.
      replace(out);
      // The position has not moved and needed_ is now 0, so the same byte is read again as a first
      // byte: E2 41 gives U+FFFD, then "A".
      continue;
    }
    ++at;
    // Only the second byte can have a narrowed range; later ones take the full 80 to BF.
    lower_ = 0x80;
    upper_ = 0xBF;
    code_ = (code_ << 6) | (byte & 0x3F);
    if (--needed_ == 0) {
      appendCodePoint(code_, out);
      code_ = 0;
    }
  }
}

void Utf16Decoder::finish(std::u16string& out) {
  if (holding()) replace(out);
}

std::optional<std::u16string> utf16FromUtf8(std::string_view text) {
  Utf16Decoder decoder;
  std::u16string out;
  // Each input byte yields at most one UTF-16 unit, so this is always enough.
  out.reserve(text.size());
  decoder.decode(text, out);
  decoder.finish(out);
  if (decoder.sawInvalid()) return std::nullopt;
  return out;
}

std::optional<std::string> utf8FromUtf16(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size(); ++at) {
    const char16_t unit = text[at];
    if (unit < 0xD800 || unit > 0xDFFF) {
      appendUtf8(unit, out);
      continue;
    }
    // The length test precedes the reads of the next unit, so a high surrogate at the end is
    // refused without reading past the text.
    if (unit > 0xDBFF || at + 1 == text.size() || text[at + 1] < 0xDC00 || text[at + 1] > 0xDFFF)
      return std::nullopt;
    const char16_t low = text[++at];
    appendUtf8(0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (low - 0xDC00), out);
  }
  return out;
}

}  // namespace quorlc
