/*
 * Tables of texts with their expected results drive the streaming decoder and the two whole-string
 * conversions. Input goes in pieces through decode, which appends to the caller's string and may
 * hold back an unfinished character; finish then turns whatever is still held into U+FFFD. The
 * decoder replaces bad input and remembers it in sawInvalid, while utf16FromUtf8 refuses the same
 * input with nullopt, so one table checks both.
 */
#include "platform/utf16_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace quorlc {
namespace {

using namespace std::string_literals;

// Every way of cutting each text into two pieces gives the same UTF-16 as the
// whole text at once, so a character split between two writes is never lost
// or doubled.
TEST(Utf16DecoderTest, DecodesWholeOrInTwoPiecesAlike) {
  struct Case {
    const char* name;
    std::string utf8;
    std::u16string utf16;
    bool valid;
  };
  // Bytes that begin a possible character share one U+FFFD, other bad bytes get one each: E6 A8
  // before z gives a single mark, but 80 cannot follow E0, so E0 80 AF gives three.
  const Case cases[] = {
      {"ASCII", "File: a.qcs\n", u"File: a.qcs\n", true},
      {"empty", "", u"", true},
      {"two-byte Cyrillic", "\xD1\x82\xD0\xB5\xD1\x81\xD1\x82", u"\u0442\u0435\u0441\u0442", true},
      {"three-byte CJK", "\xE6\xA8\xA1\xE7\xBB\x84", u"\u6A21\u7EC4", true},
      {"four-byte to a surrogate pair", "a\xF0\x9F\x98\x80z", u"a\xD83D\xDE00z", true},
      {"largest code point", "\xF4\x8F\xBF\xBF", u"\xDBFF\xDFFF", true},
      {"U+FFFD itself is valid", "\xEF\xBF\xBD", u"\xFFFD", true},
      {"zero byte", "a\0b"s, u"a\0b"s, true},
      {"stray continuation byte", "a\x80z", u"a\xFFFDz", false},
      {"two stray continuation bytes", "\x80\xBF", u"\xFFFD\xFFFD", false},
      {"lead byte then ASCII", "\xD1z", u"\xFFFDz", false},
      {"three-byte sequence cut after two", "\xE6\xA8z", u"\xFFFDz", false},
      {"cut short at the very end", "ab\xF0\x9F\x98", u"ab\xFFFD", false},
      {"overlong two-byte form", "\xC0\xAF", u"\xFFFD\xFFFD", false},
      {"overlong three-byte form", "\xE0\x80\xAF", u"\xFFFD\xFFFD\xFFFD", false},
      {"encoded surrogate", "\xED\xA0\x80", u"\xFFFD\xFFFD\xFFFD", false},
      {"past U+10FFFF", "\xF4\x90\x80\x80", u"\xFFFD\xFFFD\xFFFD\xFFFD", false},
      {"byte that never starts anything", "\xFFok", u"\xFFFDok", false},
      {"Latin-1 name", "caf\xE9.qcs", u"caf\xFFFD.qcs", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cut runs up to the size itself, so either piece may be empty and the empty text still
    // gets one pass.
    for (std::size_t cut = 0; cut <= c.utf8.size(); ++cut) {
      SCOPED_TRACE("cut at " + std::to_string(cut));
      Utf16Decoder decoder;
      std::u16string out;
      decoder.decode(std::string_view(c.utf8).substr(0, cut), out);
      decoder.decode(std::string_view(c.utf8).substr(cut), out);
      decoder.finish(out);
      EXPECT_EQ(out, c.utf16);
      // The output cannot show this by itself: EF BF BD is valid and decodes to U+FFFD, the same
      // unit that replaces bad bytes.
      EXPECT_EQ(decoder.sawInvalid(), !c.valid);
    }
    EXPECT_EQ(utf16FromUtf8(c.utf8), c.valid ? std::optional<std::u16string>(c.utf16) : std::nullopt);
  }
}

TEST(Utf16DecoderTest, HoldsBackOnlyASequenceThatCanStillBeCompleted) {
  Utf16Decoder decoder;
  std::u16string out;
  decoder.decode("\xF0\x9F", out);
  EXPECT_EQ(out, u"");
  EXPECT_TRUE(decoder.holding());
  decoder.decode("\x98", out);
  EXPECT_TRUE(decoder.holding());
  decoder.decode("\x80", out);
  EXPECT_EQ(out, u"\xD83D\xDE00");
  EXPECT_FALSE(decoder.holding());
  // With nothing held, finish must add nothing.
  decoder.finish(out);
  EXPECT_EQ(out, u"\xD83D\xDE00");
  EXPECT_FALSE(decoder.sawInvalid());
}

TEST(Utf8FromUtf16Test, EncodesAndRefusesUnpairedSurrogates) {
  struct Case {
    const char* name;
    std::u16string utf16;
    std::optional<std::string> utf8;
  };
  // In hex, D83D DE00 is 10000 + 3D * 400 + 200 = 1F600, which takes four UTF-8 bytes; a half
  // without its partner has no encoding, hence nullopt.
  const Case cases[] = {
      {"ASCII", u"a.qcs", "a.qcs"},
      {"Cyrillic and CJK", u"\u0442\u6A21", "\xD1\x82\xE6\xA8\xA1"},
      {"surrogate pair", u"\xD83D\xDE00", "\xF0\x9F\x98\x80"},
      {"lone high surrogate at the end", u"a\xD83D", std::nullopt},
      {"high surrogate before a letter", u"\xD83Dz", std::nullopt},
      {"lone low surrogate", u"\xDE00", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(utf8FromUtf16(c.utf16), c.utf8);
  }
}

}  // namespace
}  // namespace quorlc
