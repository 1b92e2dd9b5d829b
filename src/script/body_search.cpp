#include "script/body_search.h"

#include <algorithm>
#include <cstdint>

#include "script/compression.h"
#include "script/zlib_format.h"

namespace quorlc {

std::optional<std::size_t> findBodyStream(std::string_view file, std::size_t limit, std::string& content) {
  // A stream needs at least its two header bytes, so the last byte never starts one.
  const std::size_t end = std::min(limit, file.size() == 0 ? 0 : file.size() - 1);
  for (std::size_t i = 1; i < end; ++i) {
    if (static_cast<std::uint8_t>(file[i]) != zlib_format::kFirstByte) continue;
    if (!zlib_format::isUsableHeader(zlib_format::kFirstByte, static_cast<std::uint8_t>(file[i + 1]))) continue;
    if (decompressString(file.substr(i), content, kInitialDecompressCapacity)) return i;
  }
  return std::nullopt;
}

}  // namespace quorlc
