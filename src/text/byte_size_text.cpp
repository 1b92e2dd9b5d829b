#include "text/byte_size_text.h"

#include <algorithm>
#include <array>

namespace quorlc {
namespace {

struct ByteUnit {
  std::uint32_t upTo;  // the largest count shown in this unit
  std::uint32_t divisor;
  const char* suffix;
};

constexpr std::array<ByteUnit, 3> kByteUnits = {{
    {1048576, 1024, " KiB"},
    {1073741824, 1048576, " MiB"},
    {0xFFFFFFFF, 1073741824, " GiB"},
}};

}  // namespace

std::string formatByteSize(std::uint32_t bytes) {
  if (bytes <= 1024) return std::to_string(bytes) + " Byte";
  const ByteUnit& unit = *std::find_if(kByteUnits.begin(), kByteUnits.end(), [bytes](const ByteUnit& u) { return bytes <= u.upTo; });
  // Hundredths of the unit, truncated; the product needs at most 39 bits.
  const std::uint64_t hundredths = std::uint64_t{bytes} * 100 / unit.divisor;
  std::string text = std::to_string(hundredths / 100);
  text += '.';
  text += static_cast<char>('0' + hundredths % 100 / 10);
  text += static_cast<char>('0' + hundredths % 10);
  return text + unit.suffix;
}

}  // namespace quorlc
