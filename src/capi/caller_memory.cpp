#include "capi/caller_memory.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace quorlc {

// quorlc_free releases with std::free, so this takes its memory from malloc.
char* copyForCaller(std::string_view bytes) {
  auto* copy = static_cast<char*>(std::malloc(bytes.size() + 1));
  if (copy == nullptr) throw std::bad_alloc();
  if (!bytes.empty()) std::memcpy(copy, bytes.data(), bytes.size());
  copy[bytes.size()] = '\0';
  return copy;
}

}  // namespace quorlc
