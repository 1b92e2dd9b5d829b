/*
 * Walks the whole script once to note line and position pairs, so that a later request can start
 * decoding near its line.
 */
#include <quorlc/listing_index.h>

#include <algorithm>
#include <utility>

#include "listing/listing_walk.h"

namespace quorlc {

ListingIndex::ListingIndex(const CompiledScript& script) {
  ListingCount count = countListing(script, kStride);
  points_ = std::move(count.points);
  // An empty listing still has a point to start from.
  if (points_.empty()) points_.push_back({});
  points_.shrink_to_fit();
  lineCount_ = count.lines;
  error_ = std::move(count.error);
}

const ListingIndex::Point& ListingIndex::pointBefore(std::uint64_t line) const {
  const auto after = std::upper_bound(points_.begin(), points_.end(), line,
                                      [](std::uint64_t l, const Point& point) { return l < point.line; });
  return after == points_.begin() ? points_.front() : *(after - 1);
}

}  // namespace quorlc
