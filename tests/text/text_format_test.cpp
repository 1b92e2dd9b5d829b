/*
 * Checks the number and byte formatters: hex32 pads to eight digits, decimalText does not pad, and
 * hexBytes gives two digits for each byte. Values with the top bit set are there because signed
 * handling would show them as negative or widen them with extra f digits.
 */
#include "text/text_format.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace quorlc {
namespace {

using namespace std::string_literals;

TEST(TextFormatTest, NumbersAreUnsignedAndHexIsEightLowercaseDigits) {
  struct Case {
    std::uint32_t value;
    const char* hex;
    const char* decimal;
  };
  const Case cases[] = {
      {0, "00000000", "0"},
      {0xAB, "000000ab", "171"},
      {0x10000000, "10000000", "268435456"},
      {0xFFFFFFFF, "ffffffff", "4294967295"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hex);
    EXPECT_EQ(hex32(c.value), c.hex);
    EXPECT_EQ(decimalText(c.value), c.decimal);
  }
}

TEST(TextFormatTest, HexBytesAreLowercaseAndUnsigned) {
  struct Case {
    std::string bytes;
    std::string hex;
  };
  const Case cases[] = {
      {"", ""},
      {"\x00"s, "00"},
      {"\x0F", "0f"},
      {"\xA5", "a5"},
      {"\xFF", "ff"},
      {"\x00\xEA\x7F\x80"s, "00ea7f80"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hex);
    EXPECT_EQ(hexBytes(c.bytes), c.hex);
    // Single bytes go through hexByte too, so both functions must agree.
    if (c.bytes.size() == 1) {
      EXPECT_EQ(hexByte(static_cast<std::uint8_t>(c.bytes[0])), c.hex);
    }
  }
}

}  // namespace
}  // namespace quorlc
