#include "listing/int32_format.h"

#include <algorithm>
#include <cstring>

namespace quorlc {

namespace {

constexpr std::string_view kFlags = "-+ #0";
constexpr std::string_view kIntConversions = "diouxX";
constexpr std::string_view kLowerDigits = "0123456789abcdef";
constexpr std::string_view kUpperDigits = "0123456789ABCDEF";
constexpr std::string_view kDigitPairs =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";
constexpr std::size_t kFillBlock = Int32Format::kOvershoot + 1;
// Octal digits of the largest 32-bit value, the longest run of digits.
constexpr std::size_t kMaxDigits = 11;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The digits of `value` in the base of `conversion`, written backwards from
// `end`; returns where they begin. Each base has its own loop, so that the
// divisions are by constants, and decimals go two digits at a time.
char* writeDigits(char* end, std::uint32_t value, char conversion) {
  switch (conversion) {
    case 'o':
      do *--end = static_cast<char>('0' + (value & 7));
      while ((value >>= 3) != 0);
      return end;
    case 'x':
    case 'X': {
      const std::string_view digits = conversion == 'x' ? kLowerDigits : kUpperDigits;
      do *--end = digits[value & 15];
      while ((value >>= 4) != 0);
      return end;
    }
    default:
      for (; value >= 100; value /= 100) {
        end -= 2;
        std::memcpy(end, kDigitPairs.data() + 2 * (value % 100), 2);
      }
      if (value >= 10) {
        end -= 2;
        std::memcpy(end, kDigitPairs.data() + 2 * value, 2);
        return end;
      }
      *--end = static_cast<char>('0' + value);
      return end;
  }
}

// `count` copies of `c`; up to kOvershoot more may be written.
char* fill(char* out, std::size_t count, char c) {
  if (count <= kFillBlock) {
    std::memset(out, c, kFillBlock);
  } else {
    std::memset(out, c, count);
  }
  return out + count;
}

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

void BlockText::append(char c) {
  if (size_ == blocks_.size()) blocks_.resize(size_ + kBlock, '\0');
  blocks_[size_++] = c;
}

std::optional<Int32Format> Int32Format::parse(std::string_view format) {
  const std::optional<int> conversions = int32ConversionCount(format);
  if (!conversions || *conversions > 1) return std::nullopt;
  Int32Format parsed;
  BlockText* text = &parsed.before_;
  std::size_t i = 0;
  // Digits up to kMaxWidth; nullopt beyond, before the number can overflow.
  const auto readNumber = [&]() -> std::optional<std::size_t> {
    std::size_t number = 0;
    for (; i < format.size() && isDigit(format[i]); ++i) {
      number = number * 10 + static_cast<std::size_t>(format[i] - '0');
      if (number > kMaxWidth) return std::nullopt;
    }
    return number;
  };
  while (i < format.size()) {
    if (format[i] != '%') {
      text->append(format[i++]);
      continue;
    }
    ++i;
    if (format[i] == '%') {  // int32ConversionCount made sure a character follows
      text->append(format[i++]);
      continue;
    }
    for (; kFlags.find(format[i]) != std::string_view::npos; ++i) {
      parsed.leftAlign_ |= format[i] == '-';
      parsed.plus_ |= format[i] == '+';
      parsed.space_ |= format[i] == ' ';
      parsed.alternate_ |= format[i] == '#';
      parsed.zeroPad_ |= format[i] == '0';
    }
    const std::optional<std::size_t> width = readNumber();
    if (!width) return std::nullopt;
    parsed.width_ = *width;
    if (format[i] == '.') {
      ++i;
      parsed.precision_ = readNumber();
      if (!parsed.precision_) return std::nullopt;
    }
    parsed.conversion_ = format[i++];
    parsed.plainDecimal_ = (parsed.conversion_ == 'd' || parsed.conversion_ == 'i') && !parsed.leftAlign_ &&
                           !parsed.space_ && !parsed.alternate_ && !parsed.zeroPad_ && !parsed.precision_;
    text = &parsed.after_;
  }
  return parsed;
}

std::size_t Int32Format::maxLength() const {
  if (conversion_ == 0) return before_.size() + after_.size();
  // A sign or a "0x", the digits, and the zeros of a precision.
  const std::size_t converted = 2 + std::max(kMaxDigits + 1, precision_.value_or(0));
  return before_.size() + std::max(width_, converted) + after_.size();
}

char* Int32Format::write(char* out, std::int32_t value) const {
  out = before_.write(out);
  if (conversion_ == 0) return out;
  out = plainDecimal_ ? writeDecimal(out, value) : writeConversion(out, value);
  return after_.write(out);
}

char* Int32Format::writeDecimal(char* out, std::int32_t value) const {
  char digitArray[2 * kFillBlock] = {};
  char* const digitsEnd = digitArray + kFillBlock;
  // The magnitude of the most negative value is no int32_t, but is a uint32_t.
  const std::uint32_t magnitude = value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
  char* digitsBegin = writeDigits(digitsEnd, magnitude, 'd');
  if (value < 0) {
    *--digitsBegin = '-';
  } else if (plus_) {
    *--digitsBegin = '+';
  }
  const auto length = static_cast<std::size_t>(digitsEnd - digitsBegin);
  if (width_ > length) out = fill(out, width_ - length, ' ');
  std::memcpy(out, digitsBegin, kFillBlock);
  return out + length;
}

char* Int32Format::writeConversion(char* out, std::int32_t value) const {

  const bool isSigned = conversion_ == 'd' || conversion_ == 'i';
  const bool negative = isSigned && value < 0;
  // The magnitude of the most negative value is no int32_t, but is a uint32_t.
  const std::uint32_t magnitude =
      negative ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
  char sign = 0;
  if (negative) {
    sign = '-';
  } else if (isSigned && (plus_ || space_)) {
    sign = plus_ ? '+' : ' ';
  }
  const bool hexPrefix = alternate_ && magnitude != 0 && (conversion_ == 'x' || conversion_ == 'X');

  // The digits sit in the middle of the array, so that they can be copied
  // in one block of kFillBlock bytes.
  char digitArray[2 * kFillBlock] = {};
  char* const digitsEnd = digitArray + kFillBlock;
  const char* digitsBegin = writeDigits(digitsEnd, magnitude, conversion_);
  // A precision of 0 shows the value 0 as no digits at all.
  if (precision_ == 0 && magnitude == 0) digitsBegin = digitsEnd;
  const auto digits = static_cast<std::size_t>(digitsEnd - digitsBegin);
  std::size_t zeros = precision_.value_or(0) > digits ? *precision_ - digits : 0;
  // '#' with octal makes the first digit a zero.
  if (alternate_ && conversion_ == 'o' && zeros == 0 && (digits == 0 || magnitude != 0)) zeros = 1;

  std::size_t length = (sign != 0 ? 1 : 0) + (hexPrefix ? 2 : 0) + zeros + digits;
  // The '0' flag fills the width with zeros after the sign, unless a
  // precision or left alignment is asked for.
  if (zeroPad_ && !leftAlign_ && !precision_ && width_ > length) {
    zeros += width_ - length;
    length = width_;
  }
  const std::size_t padding = width_ > length ? width_ - length : 0;
  if (!leftAlign_ && padding > 0) out = fill(out, padding, ' ');
  if (sign != 0) *out++ = sign;
  if (hexPrefix) {
    *out++ = '0';
    *out++ = conversion_;
  }
  if (zeros > 0) out = fill(out, zeros, '0');
  if (digits > 0) std::memcpy(out, digitsBegin, kFillBlock);
  out += digits;
  if (leftAlign_ && padding > 0) out = fill(out, padding, ' ');
  return out;
}

std::string formatInt32(std::string_view format, std::int32_t value) {
  const std::optional<Int32Format> parsed = Int32Format::parse(format);
  if (!parsed) return {};
  std::string text(parsed->maxLength() + Int32Format::kOvershoot, '\0');
  text.resize(static_cast<std::size_t>(parsed->write(text.data(), value) - text.data()));
  return text;
}

}  // namespace quorlc
