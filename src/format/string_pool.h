#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

namespace quorlc {

// The process-wide table of interned texts. Each text is stored once with a
// count of the live PooledString handles that refer to it; the entry goes away
// when its count falls to zero. Safe to use from any number of threads at
// once: every look-up and change of the table holds one lock.
class StringPool {
 public:
  // The one pool, built on first use and never destroyed, so that handles
  // with static storage can still give their references back at exit.
  static StringPool& instance();

  // Finds or inserts the entry for `text`, adds one reference and returns the
  // pool's stored copy, which stays valid until its last reference is released.
  // Throws std::bad_alloc when a new entry cannot be made; the pool is then
  // unchanged.
  const std::string& acquire(std::string_view text);
  // Gives back one reference; the entry is erased when its count reaches zero.
  // The entry must exist.
  void release(const std::string& text);

  // Reference count of `text`, 0 when it has no entry.
  std::int32_t count(std::string_view text) const;
  std::size_t size() const;

 private:
  // std::less<> compares std::string as unsigned bytes, shorter prefix first,
  // and lets lookups take a string_view without building a key.
  using Entries = std::map<std::string, std::int32_t, std::less<>>;

  StringPool() = default;

  mutable std::mutex mutex_;
  Entries entries_;
};

// A handle holding one pool reference to an interned text.
class PooledString {
 public:
  PooledString();
  explicit PooledString(std::string_view text);
  PooledString(const PooledString& other);
  PooledString& operator=(const PooledString& other);
  ~PooledString();

  // The interned text; valid while this handle lives.
  const std::string& str() const { return *text_; }

 private:
  const std::string* text_;
};

}  // namespace quorlc
