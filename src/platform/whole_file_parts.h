#pragma once

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "platform/whole_file.h"

namespace quorlc {

// What each system's readFileContent shares.

// A buffer for `size` bytes that malloc leaves unfilled; at least one byte, so
// that success is never a null block. Throws std::bad_alloc.
inline std::unique_ptr<char, FileContent::Free> unfilledBytes(std::size_t size) {
  std::unique_ptr<char, FileContent::Free> bytes(static_cast<char*>(std::malloc(size == 0 ? 1 : size)));
  if (!bytes) throw std::bad_alloc();
  return bytes;
}

}  // namespace quorlc
