#pragma once

// A test program linked with failing_allocator.cpp counts every allocation of
// the process: operator new, and malloc, calloc and realloc from the objects
// it links (the library, zlib linked in statically, the test), and can make
// one of them fail, or all from one on. Only the allocation sweep links it.

#include <cstdint>

namespace quorlc::testing {

enum class FailureMode {
  Once,        // the chosen allocation fails, the ones after it succeed
  FromThenOn,  // the chosen allocation and every one after it fail
};

// Counts allocations from now on; the one numbered `n` (from 1) fails as
// `mode` says.
void armAllocationFailure(std::uint64_t n, FailureMode mode);

// Stops counting and failing; true when the chosen allocation was reached.
bool disarmAllocationFailure();

}  // namespace quorlc::testing
