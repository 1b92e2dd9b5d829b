#include "listing/int32_format.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>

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

// What the C library's printf makes of `format` and `value`: the reference
// for the hand-written formatting.
std::string printfText(const std::string& format, std::int32_t value) {
  char text[256];
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#endif
  const int length = std::snprintf(text, sizeof text, format.c_str(), static_cast<int>(value));
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif
  return length < 0 ? "(failed)" : std::string(text, static_cast<std::size_t>(length));
}

// Where the Windows C runtime departs from the C standard, which the listing
// follows on every system: it puts the sign flags' space or plus before an
// unsigned conversion, and prints no digit for zero in octal with '#' and a
// precision of zero, where '#' asks for a leading zero.
bool windowsRuntimeDiffers(const std::string& conversion, const std::string& flags, const std::string& size,
                           std::int32_t value) {
#if defined(_WIN32)
  if (conversion == "u" && flags.find_first_of(" +") != std::string::npos) return true;
  if (conversion == "o" && flags.find('#') != std::string::npos && size.ends_with(".0") && value == 0) return true;
#else
  (void)conversion, (void)flags, (void)size, (void)value;
#endif
  return false;
}

// Every flag, with and without width and precision, on each conversion.
TEST(Int32FormatTest, WritesAsPrintfDoes) {
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  const std::int32_t values[] = {0, 1, -1, 7, -8, 8, 255, 4096, -32768, 123456789, kMin, kMax};
  // '#' is left out of d, i and u, where printf leaves it undefined.
  for (const char* conversion : {"d", "i", "u", "o", "x", "X"}) {
    const bool hashAllowed = std::string("oxX").find(conversion) != std::string::npos;
    for (const char* flags : {"", "-", "+", " ", "#", "0", "-0", "+0", " 0", "#0", "-#", "+ ", "-+ #0"}) {
      if (!hashAllowed && std::string(flags).find('#') != std::string::npos) continue;
      for (const char* size : {"", "1", "5", "12", ".0", ".3", ".8", "5.3", "12.8", "3.0"}) {
        const std::string format = std::string("<%") + flags + size + conversion + ">";
        const std::optional<Int32Format> parsed = Int32Format::parse(format);
        ASSERT_TRUE(parsed) << format;
        for (const std::int32_t value : values) {
          if (windowsRuntimeDiffers(conversion, flags, size, value)) continue;
          SCOPED_TRACE(format + " " + std::to_string(value));
          std::string written(parsed->maxLength() + Int32Format::kOvershoot, '\0');
          written.resize(static_cast<std::size_t>(parsed->write(written.data(), value) - written.data()));
          EXPECT_EQ(written, printfText(format, value));
        }
      }
    }
  }
}

TEST(Int32FormatTest, RefusesWidthsThatOnlyPad) {
  EXPECT_TRUE(Int32Format::parse("%4096i"));
  EXPECT_FALSE(Int32Format::parse("%4097i"));
  EXPECT_FALSE(Int32Format::parse("%.99999999999999999999i"));
  EXPECT_EQ(formatInt32("%99999i", 1), "");
}

}  // namespace
}  // namespace quorlc
