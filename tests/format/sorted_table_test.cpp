/*
 * Builds SortedMap and SortedSet from unordered input with repeats and checks that they iterate in
 * ascending unsigned order with one entry for each key. When a key occurs more than once in the
 * map's input, the pair given last wins.
 */
#include <quorlc/sorted_table.h>

#include <gtest/gtest.h>

#include <vector>

namespace quorlc {
namespace {

using Pairs = std::vector<SortedMap::value_type>;

TEST(SortedTableTest, MapKeepsTheLastPairOfEachKeyInKeyOrder) {
  struct Case {
    const char* name;
    Pairs pairs;
    Pairs entries;
  };
  // In the out-of-order case key 5 comes with 1 and then 7 and keeps 7, so sorting must not lose
  // the input order of equal keys. A signed comparison would put 0xFFFFFFFF before 0.
  const Case cases[] = {
      {"empty", {}, {}},
      {"ascending", {{1, 10}, {2, 20}}, {{1, 10}, {2, 20}}},
      {"ascending with a repeated key", {{1, 10}, {1, 11}, {1, 12}, {3, 30}}, {{1, 12}, {3, 30}}},
      {"out of order with repeats", {{5, 1}, {2, 4}, {5, 7}, {2, 9}, {0, 0}}, {{0, 0}, {2, 9}, {5, 7}}},
      {"unsigned order", {{0xFFFFFFFF, 1}, {0, 2}}, {{0, 2}, {0xFFFFFFFF, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SortedMap map(c.pairs);
    EXPECT_EQ(Pairs(map.begin(), map.end()), c.entries);
  }
}

TEST(SortedTableTest, MapFindsOnlyItsKeys) {
  const SortedMap map{{2, 4}, {5, 7}, {9, 1}};
  EXPECT_EQ(map.find(5)->second, 7u);
  EXPECT_EQ(map.find(9)->second, 1u);
  // The missing keys lie below the first key, between two keys and above the last.
  for (std::uint32_t missing : {0u, 3u, 10u}) EXPECT_EQ(map.find(missing), map.end());
}

TEST(SortedTableTest, SetHoldsEachValueOnceInOrder) {
  const SortedSet set(std::vector<std::uint32_t>{9, 3, 9, 0xFFFFFFFF, 3});
  EXPECT_EQ(std::vector<std::uint32_t>(set.begin(), set.end()), (std::vector<std::uint32_t>{3, 9, 0xFFFFFFFF}));
  EXPECT_TRUE(set.contains(9));
  EXPECT_FALSE(set.contains(4));
}

}  // namespace
}  // namespace quorlc
