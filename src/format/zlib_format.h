#pragma once

#include <cstdint>

namespace quorlc::zlib_format {

// The two-byte header of a zlib stream (RFC 1950).
inline constexpr std::uint8_t kFirstByte = 0x78;  // CM 8 (deflate), CINFO 7 (32 KiB window)
inline constexpr unsigned kHeaderCheckDivisor = 31;  // FCHECK: (CMF * 256 + FLG) % 31 == 0
inline constexpr std::uint8_t kPresetDictionaryBit = 0x20;  // FDICT in FLG

// True when the two bytes can begin a stream that decodes without a preset
// dictionary; every other pair is refused by the decoder at once.
constexpr bool isUsableHeader(std::uint8_t cmf, std::uint8_t flg) {
  return (cmf * 256u + flg) % kHeaderCheckDivisor == 0 && (flg & kPresetDictionaryBit) == 0;
}

}  // namespace quorlc::zlib_format
