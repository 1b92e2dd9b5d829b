/*
 * Type codes and bytes are checked against the exact text they turn into, including codes just
 * outside the named range and bytes that pass through unescaped.
 */
#include <gtest/gtest.h>

#include <string>

#include "report/escape_text.h"
#include <quorlc/script_type_name.h>

namespace quorlc {
namespace {

using namespace std::string_literals;

TEST(TextHelpersTest, ScriptTypeNames) {
  const char* const names[] = {"unit",    "tank",  "sapper",   "harvester", "carrier", "repairer",
                               "supplier", "builder", "aircraft", "civil",     "platoon", "campaign",
                               "player",  "mission", "punit",    "transporter"};
  for (std::uint32_t code = 1; code <= 16; ++code) EXPECT_EQ(scriptTypeName(code), names[code - 1]) << code;
  EXPECT_EQ(scriptTypeName(0), "unknown0");
  EXPECT_EQ(scriptTypeName(17), "unknown17");
  EXPECT_EQ(scriptTypeName(0xFFFFFFFF), "unknown4294967295");
}

TEST(TextHelpersTest, EscapeTextJoinsTheEscapesOfEachByte) {
  // The s suffix keeps the zero byte in the input. 7F comes out as it is, so it needs an ordinary
  // literal between the raw ones.
  EXPECT_EQ(escapeText("Hi\x00\x5C\x0B\x7F\x80\xFF\x0A"s), R"(Hi\0\\\x0b)" "\x7F" R"(\x80\xff\n)");
  EXPECT_EQ(escapeText(""), "");
  EXPECT_EQ(escapeByte('"'), "\"");
}

}  // namespace
}  // namespace quorlc
