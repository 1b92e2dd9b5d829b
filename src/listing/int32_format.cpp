#include "listing/int32_format.h"

#include <cstdio>

namespace quorlc {

namespace {

constexpr std::string_view kFlags = "-+ #0";
constexpr std::string_view kIntConversions = "diouxX";

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::optional<int> int32ConversionCount(std::string_view format) {
  int count = 0;
  std::size_t i = 0;
  const auto skipDigits = [&] {
    while (i < format.size() && isDigit(format[i])) ++i;
  };
  while (i < format.size()) {
    if (format[i++] != '%') continue;
    if (i < format.size() && format[i] == '%') {
      ++i;
      continue;
    }
    while (i < format.size() && kFlags.find(format[i]) != std::string_view::npos) ++i;
    skipDigits();
    if (i < format.size() && format[i] == '.') {
      ++i;
      skipDigits();
    }
    // A '*' width, a length modifier or a conversion for another type would
    // make printf read an argument of the wrong kind.
    if (i == format.size() || kIntConversions.find(format[i]) == std::string_view::npos) return std::nullopt;
    ++i;
    ++count;
  }
  return count;
}

std::string formatInt32(const std::string& format, std::int32_t value) {
  const std::optional<int> conversions = int32ConversionCount(format);
  if (!conversions || *conversions > 1) return {};
  const int argument = value;
  // The format is data, checked above to take at most this one int.
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#endif
  const int length = std::snprintf(nullptr, 0, format.c_str(), argument);
  if (length < 0) return {};
  std::string text(static_cast<std::size_t>(length), '\0');
  std::snprintf(text.data(), text.size() + 1, format.c_str(), argument);
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif
  return text;
}

}  // namespace quorlc
