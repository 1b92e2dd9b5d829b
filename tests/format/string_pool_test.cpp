#include "format/string_pool.h"

#include <gtest/gtest.h>

#include <optional>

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

TEST(StringPoolTest, TextsAreDistinctBytesInUnsignedOrder) {
  PooledString ab("ab");
  PooledString abc("abc");
  PooledString zeroA("\x00" "a"s);
  PooledString zeroB("\x00" "b"s);
  PooledString high("\xFF"s);
  EXPECT_EQ(pool().size(), 5u);
  EXPECT_NE(&ab.str(), &abc.str());
  EXPECT_NE(&zeroA.str(), &zeroB.str());
  EXPECT_LT(ab.str(), abc.str());
  EXPECT_LT(std::string_view("a"), std::string_view(high.str()));  // 0xFF sorts after 'a'
}

TEST(StringPoolTest, TextReacquiredAfterErasureGetsANewEntry) {
  { PooledString once("gone"); }
  EXPECT_EQ(pool().count("gone"), 0);
  PooledString again("gone");
  EXPECT_EQ(pool().count("gone"), 1);
}

}  // namespace
}  // namespace quorlc
