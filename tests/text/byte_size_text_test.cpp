/*
 * Checks the text for 32-bit byte counts at the edges of the units. An upper bound still belongs
 * to the smaller unit: 1048576 is 1024.00 KiB, one more is 1.00 MiB. Decimals are cut: 1075 / 1024
 * = 1.0498 gives 1.04.
 */
#include "text/byte_size_text.h"

#include <gtest/gtest.h>

namespace quorlc {
namespace {

TEST(ByteSizeTextTest, ChoosesTheUnitByInclusiveBoundsAndTruncates) {
  struct Case {
    std::uint32_t bytes;
    const char* text;
  };
  const Case cases[] = {
      {0, "0 Byte"},
      {1, "1 Byte"},
      {1024, "1024 Byte"},
      {1025, "1.00 KiB"},
      {1075, "1.04 KiB"},  // a zero tenth digit is kept
      {1536, "1.50 KiB"},
      {2047, "1.99 KiB"},  // 1.999 is cut, not rounded
      {1048575, "1023.99 KiB"},
      {1048576, "1024.00 KiB"},
      {1048577, "1.00 MiB"},
      {1073741824, "1024.00 MiB"},
      {1073741825, "1.00 GiB"},
      {4294967295, "3.99 GiB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(formatByteSize(c.bytes), c.text);
  }
}

}  // namespace
}  // namespace quorlc
