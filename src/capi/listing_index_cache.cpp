/*
 * Checks and builds under one lock; the reference stays valid after unlocking because index_ is
 * never replaced.
 */
#include "capi/listing_index_cache.h"

namespace quorlc {

const ListingIndex& ListingIndexCache::get(const CompiledScript& script) const {
  const std::lock_guard<std::mutex> lock(mutex_);
  if (!index_) index_ = std::make_unique<const ListingIndex>(script);
  return *index_;
}

}  // namespace quorlc
