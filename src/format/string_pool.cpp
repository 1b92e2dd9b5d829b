#include "format/string_pool.h"

#include <utility>

namespace quorlc {

StringPool& StringPool::instance() {
  // Built on first use, so it exists before any reader runs whatever the order
  // of static initialisation. A union member is destroyed only by its union's
  // destructor, and this one does nothing: the pool outlives every handle,
  // those destroyed at exit after all other statics included.
  union Storage {
    Storage() : pool() {}
    ~Storage() {}
    StringPool pool;
  };
  static Storage storage;
  return storage.pool;
}

const std::string& StringPool::acquire(std::string_view text) {
  {
    const std::lock_guard lock(mutex_);
    if (const auto it = entries_.find(text); it != entries_.end()) {
      ++it->second;
      return it->first;
    }
  }
  // A new text (read-only memory may be megabytes) is copied into its entry
  // before the lock is taken again, so that copying it holds up no other
  // thread. Another thread may have added the text meanwhile: then its entry
  // is used and this one is dropped.
  Entries staging;
  staging.emplace(std::string(text), 0);
  Entries::node_type node = staging.extract(staging.begin());
  const std::lock_guard lock(mutex_);
  const auto it = entries_.insert(std::move(node)).position;
  ++it->second;
  return it->first;
}

void StringPool::release(const std::string& text) {
  Entries::node_type erased;  // freed after the lock is given back
  const std::lock_guard lock(mutex_);
  const auto it = entries_.find(text);
  if (it == entries_.end()) return;
  if (--it->second == 0) erased = entries_.extract(it);
}

std::int32_t StringPool::count(std::string_view text) const {
  const std::lock_guard lock(mutex_);
  const auto it = entries_.find(text);
  return it == entries_.end() ? 0 : it->second;
}

std::size_t StringPool::size() const {
  const std::lock_guard lock(mutex_);
  return entries_.size();
}

PooledString::PooledString() : PooledString(std::string_view()) {}

PooledString::PooledString(std::string_view text)
    : text_(&StringPool::instance().acquire(text)) {}

PooledString::PooledString(const PooledString& other)
    : text_(&StringPool::instance().acquire(*other.text_)) {}

PooledString& PooledString::operator=(const PooledString& other) {
  // Equal texts share one entry, so there is nothing to move between counts.
  // Both texts are stored copies that no thread changes while a handle lives.
  if (*text_ == *other.text_) return *this;
  // The new reference is taken first: when that fails, this handle still
  // holds its old one.
  StringPool& pool = StringPool::instance();
  const std::string* old = std::exchange(text_, &pool.acquire(*other.text_));
  pool.release(*old);
  return *this;
}

PooledString::~PooledString() { StringPool::instance().release(*text_); }

}  // namespace quorlc
