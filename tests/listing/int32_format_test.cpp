#include "listing/int32_format.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>

namespace quorlc {
namespace {

TEST(Int32FormatTest, AppliesTheTableConversions) {
  struct Case {
    const char* format;
    std::int32_t value;
    const char* text;
  };
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  const Case cases[] = {
      {"%5i:\t", 3, "    3:\t"},
      {"%5i:\t", 123456, "123456:\t"},
      {"add     eax, [ebp%+i]", -8, "add     eax, [ebp-8]"},
      {"add     eax, [ebp%+i]", 8, "add     eax, [ebp+8]"},
      {"call    $%+i", 0, "call    $+0"},
      {"and     eax, %.8Xh", 0xFF, "and     eax, 000000FFh"},
      {"and     eax, %.8Xh", -2, "and     eax, FFFFFFFEh"},
      {"mov     eax, %i", kMin, "mov     eax, -2147483648"},
      {"jmp     %+i", kMin, "jmp     -2147483648"},
      {"100%% %i", 7, "100% 7"},
      {"ret", 5, "ret"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    EXPECT_EQ(formatInt32(c.format, c.value), c.text);
  }
}

TEST(Int32FormatTest, RefusesFormatsThatWouldReadAnotherArgument) {
  struct Case {
    const char* format;
    std::optional<int> conversions;
  };
  const Case cases[] = {
      {"%s", std::nullopt},   {"%li", std::nullopt}, {"%*i", std::nullopt},
      {"%.*i", std::nullopt}, {"%f", std::nullopt},  {"trailing %", std::nullopt},
      {"%i and %i", 2},       {"%-08.3x", 1},        {"%%d", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    EXPECT_EQ(int32ConversionCount(c.format), c.conversions);
    if (c.conversions.value_or(2) > 1) {
      EXPECT_EQ(formatInt32(c.format, 1), "");
    }
  }
}

}  // namespace
}  // namespace quorlc
