/*
 * Feeds oneLineText a table of texts and compares each result with the line expected: valid UTF-8
 * is kept, while control characters, line separators and broken sequences become visible escapes.
 */
#include "capi/one_line_text.h"

#include <gtest/gtest.h>

#include <string>

namespace quorlc {
namespace {

using namespace std::string_literals;

TEST(OneLineTextTest, EscapesWhatBreaksALineOrIsNoUtf8AndKeepsTheRest) {
  struct Case {
    const char* name;
    std::string text;
    std::string line;
  };
  const Case cases[] = {
      {"plain text", "tank.qcs: cannot save", "tank.qcs: cannot save"},
      {"a Windows path", "C:\\mods\\tank.qcs", "C:\\mods\\tank.qcs"},
      {"two to four byte sequences", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x9a\x80",
       "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x9a\x80"},
      {"newline and return", "a\nb\r\nc", "a\\nb\\r\\nc"},
      {"tab, zero byte, escape and delete", "a\tb\0c\x1b\x7f"s, "a\\tb\\0c\\x1b\\x7f"},
      {"bytes that start nothing", "\xff\xfe\x80", "\\xff\\xfe\\x80"},
      {"an overlong slash", "\xc0\xaf", "\\xc0\\xaf"},
      {"a surrogate", "\xed\xa0\x80", "\\xed\\xa0\\x80"},
      {"past U+10FFFF", "\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
      {"a sequence cut short at the end", "ok\xe2\x82", "ok\\xe2\\x82"},
      {"a sequence cut short by ASCII", "\xe2\x82x", "\\xe2\\x82x"},
      {"the C1 next-line control", "a\xc2\x85" "b", "a\\u0085b"},
      {"line and paragraph separators", "\xe2\x80\xa8\xe2\x80\xa9", "\\u2028\\u2029"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(oneLineText(c.text), c.line);
  }
}

}  // namespace
}  // namespace quorlc
