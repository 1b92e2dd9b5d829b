#include "script/body_search.h"

#include <algorithm>

#include "format/compression.h"
#include "format/stream_decoder.h"
#include "format/zlib_format.h"

namespace quorlc {

BodySearch findBodyStream(std::string_view file, std::size_t limit) {
  BodySearch search;
  const std::uint64_t budget = kSearchWorkPerFileByte * file.size() + kSearchWorkAllowance;
  std::uint64_t spent = 0;
  // One decoder for all candidates, and all loads on this thread: its state
  // and output memory are reused.
  const DecoderLease decoder;

  // A stream needs at least its two header bytes, so the last byte never starts one.
  const std::size_t end = std::min(limit, file.size() == 0 ? 0 : file.size() - 1);
  for (std::size_t i = 1; i < end; ++i) {
    if (static_cast<std::uint8_t>(file[i]) != zlib_format::kFirstByte) continue;
    if (!zlib_format::isUsableHeader(zlib_format::kFirstByte, static_cast<std::uint8_t>(file[i + 1]))) continue;
    if (decoder->decode(file.substr(i))) {
      search.outcome = BodySearch::Outcome::Found;
      search.offset = i;
      search.content = decoder->handOutput();
      return search;
    }
    spent += decoder->lastWork();
    if (spent > budget) {
      search.outcome = BodySearch::Outcome::Abandoned;
      return search;
    }
  }
  return search;
}

}  // namespace quorlc
