#include "format/string_pool.h"

namespace quorlc {

StringPool& StringPool::instance() {
  // Built on first use, so it exists before any reader runs whatever the order
  // of static initialisation; destroyed at exit after every handle is gone.
  static StringPool pool;
  return pool;
}

const std::string& StringPool::acquire(std::string_view text) {
  auto it = entries_.find(text);
  if (it == entries_.end()) it = entries_.emplace(std::string(text), 0).first;
  ++it->second;
  return it->first;
}

void StringPool::release(const std::string& text) {
  auto it = entries_.find(text);
  if (it == entries_.end()) return;
  if (--it->second == 0) entries_.erase(it);
}

std::int32_t StringPool::count(std::string_view text) const {
  auto it = entries_.find(text);
  return it == entries_.end() ? 0 : it->second;
}

PooledString::PooledString() : PooledString(std::string_view()) {}

PooledString::PooledString(std::string_view text)
    : text_(&StringPool::instance().acquire(text)) {}

PooledString::PooledString(const PooledString& other)
    : text_(&StringPool::instance().acquire(*other.text_)) {}

PooledString& PooledString::operator=(const PooledString& other) {
  // Equal texts share one entry, so there is nothing to move between counts.
  if (*text_ == *other.text_) return *this;
  StringPool& pool = StringPool::instance();
  pool.release(*text_);
  text_ = &pool.acquire(*other.text_);
  return *this;
}

PooledString::~PooledString() { StringPool::instance().release(*text_); }

}  // namespace quorlc
