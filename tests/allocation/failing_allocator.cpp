#include "failing_allocator.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace quorlc::testing {
namespace {

std::atomic<bool> armed{false};
std::atomic<std::uint64_t> counted{0};
std::uint64_t chosen = 0;
FailureMode failureMode = FailureMode::Once;

// Counts one allocation; true when it is to fail.
bool failNext() {
  if (!armed.load(std::memory_order_relaxed)) return false;
  const std::uint64_t number = counted.fetch_add(1, std::memory_order_relaxed) + 1;
  return failureMode == FailureMode::Once ? number == chosen : number >= chosen;
}

}  // namespace

void armAllocationFailure(std::uint64_t n, FailureMode mode) {
  chosen = n;
  failureMode = mode;
  counted = 0;
  armed = true;
}

bool disarmAllocationFailure() {
  armed = false;
  return counted >= chosen;
}

}  // namespace quorlc::testing

// The linker sends the program's malloc, calloc and realloc here
// (-Wl,--wrap=malloc and so on); __real_* are the C library's.
extern "C" {
void* __real_malloc(std::size_t size);
void* __real_calloc(std::size_t count, std::size_t size);
void* __real_realloc(void* block, std::size_t size);

void* __wrap_malloc(std::size_t size) { return quorlc::testing::failNext() ? nullptr : __real_malloc(size); }
void* __wrap_calloc(std::size_t count, std::size_t size) {
  return quorlc::testing::failNext() ? nullptr : __real_calloc(count, size);
}
void* __wrap_realloc(void* block, std::size_t size) {
  return quorlc::testing::failNext() ? nullptr : __real_realloc(block, size);
}
}

// operator new on malloc, so that it is counted once; every form that the
// sanitizers would otherwise pair with their own delete is replaced too.
void* operator new(std::size_t size) {
  if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return std::malloc(size == 0 ? 1 : size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return std::malloc(size == 0 ? 1 : size); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { std::free(block); }
