/*
 * Checks the two text forms of a 16-byte identity held as raw bytes. The dashed form reverses the
 * bytes within its first three fields, of 4, 2 and 2 bytes, and leaves the last eight in place;
 * the hex form keeps the stored order throughout.
 */
#include <quorlc/id_text.h>

#include <gtest/gtest.h>

#include <string>

namespace quorlc {
namespace {

using namespace std::string_literals;

TEST(IdTextTest, NamedFormSwapsTheFirstThreeFieldsAndHexKeepsStoredOrder) {
  struct Case {
    const char* name;
    std::string id;
    std::string text;
    std::string hex;
  };
  // In "every position distinct" the bytes 00 01 02 03 become 03020100, 04 05 become 0504 and 06
  // 07 become 0706, while 08 to 0F stay as they are. An identity of another length than 16 gives
  // empty text in both forms.
  const Case cases[] = {
      {"tank", "\xEA\xEA\xEA\xEA\x51\x21\x51\x21\x00\x00\x00\x00\x00\x00\x00\x00"s,
       "eaeaeaea-2151-2151-0000-000000000000", "eaeaeaea512151210000000000000000"},
      {"AI transporter", "\xEA\xEA\xEA\xEA\x51\x21\x51\x21\x00\x00\x00\x00\x00\x00\x01\x0A"s,
       "eaeaeaea-2151-2151-0000-00000000010a", "eaeaeaea51215121000000000000010a"},
      {"advanced tank", "\xC0\x8D\x10\x39\xC1\x71\xD4\x11\xAB\x00\x00\xA0\xC9\x66\x83\xE9"s,
       "39108dc0-71c1-11d4-ab00-00a0c96683e9", "c08d1039c171d411ab0000a0c96683e9"},
      {"scout", "\x00\x22\x4F\x48\xE7\x74\xD4\x11\xAB\x00\x00\xA0\xC9\x66\x83\xE9"s,
       "484f2200-74e7-11d4-ab00-00a0c96683e9", "00224f48e774d411ab0000a0c96683e9"},
      {"every position distinct", "\x00\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A\x0B\x0C\x0D\x0E\x0F"s,
       "03020100-0504-0706-0809-0a0b0c0d0e0f", "000102030405060708090a0b0c0d0e0f"},
      {"empty", "", "", ""},
      {"15 bytes", std::string(15, '\x11'), "", ""},
      {"17 bytes", std::string(17, '\x11'), "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(scriptIdText(c.id), c.text);
    EXPECT_EQ(scriptIdHex(c.id), c.hex);
  }
}

}  // namespace
}  // namespace quorlc
