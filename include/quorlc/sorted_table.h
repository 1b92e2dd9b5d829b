#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include <quorlc/config.h>

namespace quorlc {

// An ordered map of 32-bit keys to 32-bit values held as one sorted array:
// 8 bytes an entry, where a tree would spend a node and an allocation on each,
// so a table read from a file never takes much more memory than its bytes.
// Iterators end when the map is destroyed or assigned to.
class SortedMap {
 public:
  using value_type = std::pair<std::uint32_t, std::uint32_t>;
  using const_iterator = std::vector<value_type>::const_iterator;

  SortedMap() = default;
  // Of several pairs with one key, the last one counts.
  SortedMap(std::initializer_list<value_type> pairs) : SortedMap(std::vector<value_type>(pairs)) {}
  explicit SortedMap(std::vector<value_type> pairs) : entries_(std::move(pairs)) {
    // A stable sort keeps pairs with one key in their order, so the last stays last.
    const auto byKey = [](const value_type& a, const value_type& b) { return a.first < b.first; };
    if (!std::is_sorted(entries_.begin(), entries_.end(), byKey)) std::stable_sort(entries_.begin(), entries_.end(), byKey);
    const auto sameKey = [](const value_type& a, const value_type& b) { return a.first == b.first; };
    // Keep the last of each run of equal keys: unique keeps the first, so run it backwards.
    const auto kept = std::unique(entries_.rbegin(), entries_.rend(), sameKey);
    entries_.erase(entries_.begin(), kept.base());
  }

  const_iterator begin() const QUORLC_LIFETIMEBOUND { return entries_.begin(); }
  const_iterator end() const QUORLC_LIFETIMEBOUND { return entries_.end(); }
  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  const_iterator find(std::uint32_t key) const QUORLC_LIFETIMEBOUND {
    const auto it = std::lower_bound(entries_.begin(), entries_.end(), key,
                                     [](const value_type& entry, std::uint32_t k) { return entry.first < k; });
    return it != entries_.end() && it->first == key ? it : entries_.end();
  }

  friend bool operator==(const SortedMap&, const SortedMap&) = default;

 private:
  std::vector<value_type> entries_;
};

// An ordered set of 32-bit values held as one sorted array without repeats.
// Iterators end when the set is destroyed or assigned to.
class SortedSet {
 public:
  using const_iterator = std::vector<std::uint32_t>::const_iterator;

  SortedSet() = default;
  SortedSet(std::initializer_list<std::uint32_t> values) : SortedSet(std::vector<std::uint32_t>(values)) {}
  explicit SortedSet(std::vector<std::uint32_t> values) : values_(std::move(values)) {
    if (!std::is_sorted(values_.begin(), values_.end())) std::sort(values_.begin(), values_.end());
    values_.erase(std::unique(values_.begin(), values_.end()), values_.end());
  }

  const_iterator begin() const QUORLC_LIFETIMEBOUND { return values_.begin(); }
  const_iterator end() const QUORLC_LIFETIMEBOUND { return values_.end(); }
  std::size_t size() const { return values_.size(); }
  bool empty() const { return values_.empty(); }
  bool contains(std::uint32_t value) const { return std::binary_search(values_.begin(), values_.end(), value); }

  friend bool operator==(const SortedSet&, const SortedSet&) = default;

 private:
  std::vector<std::uint32_t> values_;
};

}  // namespace quorlc
