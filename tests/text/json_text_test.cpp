// JSON strings of arbitrary bytes: always valid, always ASCII, and exact for
// UTF-8 text.
#include <gtest/gtest.h>

#include <string>

#include "text/json_text.h"

namespace quorlc {
namespace {

using namespace std::string_literals;

// In malformed input each bad byte gets its own replacement, so three bytes of an encoded
// surrogate give three. A valid character above U+FFFF becomes two escapes: F0 9F 98 80 is
// U+1F600, less 0x10000 is 0xF600, whose upper ten bits 0x3D give d83d and lower ten 0x200 give
// de00.
TEST(JsonTextTest, EscapesAndReplacesAsDocumented) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string json;
  };
  const Case cases[] = {
      {"empty", "", R"("")"},
      {"plain ASCII", "tank 1", R"("tank 1")"},
      {"quote and backslash", "a\"b\\c", R"("a\"b\\c")"},
      {"short escapes", "\n\r\t", R"("\n\r\t")"},
      {"other controls, NUL and DEL", "\x00\x01\x1F\x7F"s, R"("\u0000\u0001\u001f\u007f")"},
      {"two-byte character", "caf\xC3\xA9", R"("caf\u00e9")"},
      {"three-byte character", "\xE2\x82\xAC", R"("\u20ac")"},
      {"four-byte character as a surrogate pair", "\xF0\x9F\x98\x80", R"("\ud83d\ude00")"},
      {"highest code point", "\xF4\x8F\xBF\xBF", R"("\udbff\udfff")"},
      {"lone continuation byte", "a\x80z", R"("a\ufffdz")"},
      {"byte that starts nothing", "\xFF\xFE", R"("\ufffd\ufffd")"},
      {"overlong slash", "\xC0\xAF", R"("\ufffd\ufffd")"},
      {"overlong three-byte form", "\xE0\x80\xAF", R"("\ufffd\ufffd\ufffd")"},
      {"encoded surrogate", "\xED\xA0\x80", R"("\ufffd\ufffd\ufffd")"},
      {"past U+10FFFF", "\xF4\x90\x80\x80", R"("\ufffd\ufffd\ufffd\ufffd")"},
      {"sequence cut by the end", "ok\xE2\x82", R"("ok\ufffd\ufffd")"},
      {"sequence cut by ASCII", "\xE2\x82" "a", R"("\ufffd\ufffda")"},
      {"replacement character itself", "\xEF\xBF\xBD", R"("\ufffd")"},
  };
  for (const Case& c : cases) EXPECT_EQ(jsonString(c.bytes), c.json) << c.name;
}

// Covers the quotes around the string as well as the escapes.
TEST(JsonTextTest, EveryByteValueGivesPrintableAscii) {
  std::string bytes;
  // The counter is an int because an 8-bit one could never reach 256 and the loop would not end.
  for (int byte = 0; byte < 256; ++byte) bytes += static_cast<char>(byte);
  // Where char is signed, a byte of 0x80 or more is negative and fails the first comparison.
  for (const char c : jsonString(bytes)) EXPECT_TRUE(c >= 0x20 && c < 0x7F) << static_cast<int>(c);
}

}  // namespace
}  // namespace quorlc
