#pragma once

#include <memory>
#include <mutex>

#include <quorlc/compiled_script.h>
#include <quorlc/listing_index.h>

namespace quorlc {

// The listing index of one handle's script, made on the first request and
// kept, so that a page asking for the lines in sight decodes only a stretch
// each time. Several threads reading one handle may ask at once: one makes
// it, the others wait. When making it throws, the next request tries again.
class ListingIndexCache {
 public:
  // The index of `script`, which must be the script this cache belongs to;
  // it lives as long as the cache.
  const ListingIndex& get(const CompiledScript& script) const;

 private:
  mutable std::mutex mutex_;
  mutable std::unique_ptr<const ListingIndex> index_;
};

}  // namespace quorlc
