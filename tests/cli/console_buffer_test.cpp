// What a console shows of the tool's UTF-8 output: every character whole,
// whatever pieces the streams write it in.
#include "cli/console_buffer.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace quorlc {
namespace {

// A console that records what it was given, piece by piece.
struct FakeConsole {
  std::vector<std::u16string> pieces;
  bool accepts = true;

  ConsoleBuffer::Show show() {
    return [this](std::u16string_view text) {
      if (accepts) pieces.emplace_back(text);
      return accepts;
    };
  }
  std::u16string all() const {
    std::u16string text;
    for (const std::u16string& piece : pieces) text += piece;
    return text;
  }
};

TEST(ConsoleBufferTest, ShowsEachCharacterWholeAcrossFlushes) {
  struct Case {
    const char* name;
    std::vector<std::string> writes;  // each flushed on its own, as std::cerr does
    std::u16string shown;
  };
  const Case cases[] = {
      {"a line at once", {"File:       \xD1\x82.qcs\n"}, u"File:       \u0442.qcs\n"},
      {"two-byte letter split", {"\xD1", "\x82\n"}, u"\u0442\n"},
      {"four-byte character in four writes", {"\xF0", "\x9F", "\x98", "\x80"}, u"\xD83D\xDE00"},
      {"invalid byte among ASCII", {"a\xFF", "b"}, u"a\xFFFD" u"b"},
      {"sequence broken by the next write", {"\xE6\xA8", "z"}, u"\xFFFDz"},
      {"incomplete at the end", {"ok\xE6\xA8"}, u"ok\xFFFD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeConsole console;
    {
      ConsoleBuffer buffer(console.show());
      std::ostream out(&buffer);
      for (const std::string& write : c.writes) out << write << std::flush;
      EXPECT_TRUE(out.good());
    }
    EXPECT_EQ(console.all(), c.shown);
    for (const std::u16string& piece : console.pieces) {
      SCOPED_TRACE("a piece of its own");
      ASSERT_FALSE(piece.empty());
      EXPECT_FALSE(piece.front() >= 0xDC00 && piece.front() <= 0xDFFF) << "a pair split between two pieces";
    }
  }
}

TEST(ConsoleBufferTest, LongOutputArrivesWholeAndInOrder) {
  FakeConsole console;
  std::u16string expected;
  {
    ConsoleBuffer buffer(console.show());
    std::ostream out(&buffer);
    // More than the buffer holds, in pieces that straddle its end.
    for (int i = 0; i < 3000; ++i) {
      const std::string number = std::to_string(i);
      out << "\xD0\x96" << number << '\n';
      // Appended piece by piece: g++ 12 at -O3 misreads operator+ here (-Wrestrict).
      expected += u'\u0416';
      expected.append(number.begin(), number.end());
      expected += u'\n';
    }
    out << std::string(10000, 'x');
    expected += std::u16string(10000, u'x');
  }
  EXPECT_EQ(console.all(), expected);
}

TEST(ConsoleBufferTest, AConsoleThatRefusesTheTextFailsTheStream) {
  FakeConsole console;
  console.accepts = false;
  ConsoleBuffer buffer(console.show());
  std::ostream out(&buffer);
  out << "report\n" << std::flush;
  EXPECT_TRUE(out.bad());
}

}  // namespace
}  // namespace quorlc
