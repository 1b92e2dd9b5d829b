/*
 * Turns arbitrary bytes into a quoted ASCII JSON string in one pass. The loop decodes one code
 * point at a time, appends its escaped form and advances by the bytes the decoder took. That count
 * is at least 1, so the loop ends on any input.
 */
#include "text/json_text.h"

#include <array>
#include <cstdint>

namespace quorlc {
namespace {

constexpr std::uint32_t kReplacement = 0xFFFD;

// The lead byte's sequence length and the range its first continuation byte
// must fall in, so that overlong forms, surrogates and code points past
// U+10FFFF are refused.
struct LeadRule {
  std::uint8_t first;
  std::uint8_t last;
  int length;
  std::uint8_t low;
  std::uint8_t high;
};

// Bytes in no row, 80 to C1 and F5 to FF, cannot lead a sequence and end as the replacement.
constexpr std::array<LeadRule, 8> kLeadRules = {{
    {0xC2, 0xDF, 2, 0x80, 0xBF},
    {0xE0, 0xE0, 3, 0xA0, 0xBF},
    {0xE1, 0xEC, 3, 0x80, 0xBF},
    {0xED, 0xED, 3, 0x80, 0x9F},
    {0xEE, 0xEF, 3, 0x80, 0xBF},
    {0xF0, 0xF0, 4, 0x90, 0xBF},
    {0xF1, 0xF3, 4, 0x80, 0xBF},
    {0xF4, 0xF4, 4, 0x80, 0x8F},
}};

struct Decoded {
  std::uint32_t codePoint;
  std::size_t size;  // bytes taken; 1 for an invalid byte
};

Decoded decodeAt(std::string_view bytes, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(bytes[i]); };
  const std::uint8_t lead = byte(at);
  if (lead < 0x80) return {lead, 1};
  for (const LeadRule& rule : kLeadRules) {
    if (lead < rule.first || lead > rule.last) continue;
    const auto length = static_cast<std::size_t>(rule.length);
    // Must come before the continuation bytes are read, or a sequence cut off at the end would be
    // read past it.
    if (bytes.size() - at < length) return {kReplacement, 1};
    if (byte(at + 1) < rule.low || byte(at + 1) > rule.high) return {kReplacement, 1};
    // The mask drops the length marker: for length 3 it keeps four bits, so E2 82 AC gives 0x20AC.
    std::uint32_t codePoint = lead & (0xFFu >> (length + 1));
    for (std::size_t i = 1; i < length; ++i) {
      // Taking one byte on failure resumes at the next: E2 82 41 gives two replacements, then A.
      if ((byte(at + i) & 0xC0) != 0x80) return {kReplacement, 1};
      codePoint = (codePoint << 6) | (byte(at + i) & 0x3Fu);
    }
    return {codePoint, length};
  }
  return {kReplacement, 1};
}

void appendUnit(std::string& out, std::uint32_t unit) {
  static constexpr char kDigits[] = "0123456789abcdef";
  out += "\\u";
  for (int shift = 12; shift >= 0; shift -= 4) out += kDigits[(unit >> shift) & 0xF];
}

void appendCodePoint(std::string& out, std::uint32_t codePoint) {
  switch (codePoint) {
    case '"': out += "\\\""; return;
    case '\\': out += "\\\\"; return;
    case '\n': out += "\\n"; return;
    case '\r': out += "\\r"; return;
    case '\t': out += "\\t"; return;
    default: break;
  }
  if (codePoint >= 0x20 && codePoint < 0x7F) {
    out += static_cast<char>(codePoint);
  } else if (codePoint > 0xFFFF) {
    // U+1F600 leaves offset 0xF600, written as the pair d83d, de00.
    const std::uint32_t offset = codePoint - 0x10000;
    appendUnit(out, 0xD800 + (offset >> 10));
    appendUnit(out, 0xDC00 + (offset & 0x3FF));
  } else {
    appendUnit(out, codePoint);
  }
}

}  // namespace

std::string jsonString(std::string_view bytes) {
  std::string out = "\"";
  out.reserve(bytes.size() + 2);
  for (std::size_t at = 0; at < bytes.size();) {
    const Decoded decoded = decodeAt(bytes, at);
    appendCodePoint(out, decoded.codePoint);
    at += decoded.size;
  }
  out += '"';
  return out;
}

}  // namespace quorlc
