#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace quorlc {

// How many conversions a printf-style `format` holds, provided that each one
// formats an int: optional flags (- + space # 0), a width and a precision in
// digits, then d, i, o, u, x or X. "%%" is no conversion. nullopt when any
// conversion is of another kind or the format ends inside one.
std::optional<int> int32ConversionCount(std::string_view format);

// A short text copied in blocks of 16 bytes, which is faster than a call to
// memcpy for the few bytes of each part of a listing line, at the price of
// writing up to kOvershoot bytes of no meaning past the text's end.
class BlockText {
 public:
  static constexpr std::size_t kOvershoot = 15;

  void append(char c);
  std::size_t size() const { return size_; }
  // Writes the text at `out`, which has room for size() + kOvershoot bytes;
  // returns the end of the text.
  char* write(char* out) const {
    for (std::size_t i = 0; i < size_; i += kBlock) std::memcpy(out + i, blocks_.data() + i, kBlock);
    return out + size_;
  }

 private:
  static constexpr std::size_t kBlock = kOvershoot + 1;

  std::string blocks_;  // the text, then zeros up to a whole block
  std::size_t size_ = 0;
};

// A printf-style format with at most one int conversion, read once so that
// applying it is a copy of its texts and the digits of the value, written by
// hand into the caller's memory: a listing applies one per line.
class Int32Format {
 public:
  // Widths and precisions above this are refused: they would only pad.
  static constexpr std::size_t kMaxWidth = 4096;
  // What write() may write past the end of its text.
  static constexpr std::size_t kOvershoot = BlockText::kOvershoot;

  // The format that writes nothing.
  Int32Format() = default;
  // nullopt when `format` holds more than one conversion, one that is not for
  // an int, or a width or precision above kMaxWidth.
  static std::optional<Int32Format> parse(std::string_view format);

  // The most characters write() gives for any value.
  std::size_t maxLength() const;
  // Writes the format applied to `value`, as printf writes it, at `out`, which
  // has room for maxLength() + kOvershoot characters; returns the end of the
  // text.
  char* write(char* out, std::int32_t value) const;

 private:
  // The conversion alone, in the two ways below.
  char* writeConversion(char* out, std::int32_t value) const;
  // The quick way for the conversions of a listing: signed decimal, at most
  // the '+' flag and a width.
  char* writeDecimal(char* out, std::int32_t value) const;

  BlockText before_;  // the text before the conversion, "%%" read as "%"
  BlockText after_;   // and after it
  char conversion_ = 0;  // d i o u x X, or 0 for none
  bool leftAlign_ = false;
  bool plus_ = false;
  bool space_ = false;
  bool alternate_ = false;
  bool zeroPad_ = false;
  std::size_t width_ = 0;
  std::optional<std::size_t> precision_;
  bool plainDecimal_ = false;  // writeDecimal can write it
};

// `format` applied to `value` as printf applies it. The empty text when
// Int32Format::parse refuses the format, so that no format can read an
// argument that is not there.
std::string formatInt32(std::string_view format, std::int32_t value);

}  // namespace quorlc
