#include "format/string_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace quorlc {
namespace {

using namespace std::string_literals;

StringPool& pool() { return StringPool::instance(); }

TEST(StringPoolTest, EqualTextsShareOneCountedCopy) {
  {
    std::optional<PooledString> first(std::in_place, "abc");
    PooledString second("abc");
    EXPECT_EQ(&first->str(), &second.str());
    EXPECT_EQ(pool().count("abc"), 2);
    first.reset();
    EXPECT_EQ(pool().count("abc"), 1);
  }
  EXPECT_EQ(pool().count("abc"), 0);
  EXPECT_EQ(pool().size(), 0u);
}

TEST(StringPoolTest, DefaultHandleHoldsTheEmptyText) {
  PooledString empty;
  EXPECT_EQ(empty.str(), "");
  EXPECT_EQ(pool().count(""), 1);
}

TEST(StringPoolTest, CopiesAndAssignmentsMoveReferences) {
  PooledString x("x");
  PooledString y("y");
  {
    PooledString copy(x);
    EXPECT_EQ(pool().count("x"), 2);
    EXPECT_EQ(&copy.str(), &x.str());
  }
  EXPECT_EQ(pool().count("x"), 1);

  y = x;  // "y" loses its only reference and is erased
  EXPECT_EQ(pool().count("y"), 0);
  EXPECT_EQ(pool().count("x"), 2);

  PooledString other("x");
  y = other;  // equal texts: no count changes
  EXPECT_EQ(pool().count("x"), 3);

  // Through a reference, as self-assignment happens in real code.
  const PooledString& self = y;
  y = self;
  EXPECT_EQ(pool().count("x"), 3);
}

TEST(StringPoolTest, EveryByteOfATextTellsEntriesApart) {
  // Texts that a key cut at a zero byte, or a comparison that stops at the
  // shorter text, would take for one another. Each is an entry of its own.
  const std::string texts[] = {"ab", "abc", "\x00" "a"s, "\x00" "b"s, "\x00"s, "", "\x7F"s, "\xFF"s, "\xFF\x00"s};
  std::vector<PooledString> handles(std::begin(texts), std::end(texts));
  const PooledString secondAbc("abc");
  EXPECT_EQ(pool().size(), std::size(texts));
  for (std::size_t i = 0; i < std::size(texts); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(handles[i].str(), texts[i]);
    EXPECT_EQ(pool().count(texts[i]), texts[i] == "abc" ? 2 : 1);
  }
  EXPECT_EQ(&secondAbc.str(), &handles[1].str());
}

TEST(StringPoolTest, TextReacquiredAfterErasureGetsANewEntry) {
  { PooledString once("gone"); }
  EXPECT_EQ(pool().count("gone"), 0);
  PooledString again("gone");
  EXPECT_EQ(pool().count("gone"), 1);
}

TEST(StringPoolTest, ThreadsSharingTextsKeepExactCounts) {
  constexpr int kThreads = 4;
  constexpr int kRounds = 20000;
  const std::size_t before = pool().size();
  const PooledString held("shared");
  std::atomic<int> waiting{kThreads};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t, &waiting] {
      const std::string own = "thread " + std::to_string(t);
      // All start together, so that they meet in the pool.
      for (--waiting; waiting > 0;) std::this_thread::yield();
      for (int i = 0; i < kRounds; ++i) {
        // New entries and erasures of texts the others use at the same time.
        PooledString shared("shared");
        PooledString fresh(i % 2 ? "fresh" : own);
        PooledString copy(shared);
        copy = fresh;
        shared = copy;
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(pool().count("shared"), 1);
  EXPECT_EQ(pool().count("fresh"), 0);
  EXPECT_EQ(pool().size(), before + 1);
}

}  // namespace
}  // namespace quorlc
