/*
 * Checks the table of language types, a tree in which each entry refers to its parent and the root
 * is its own parent. The tests climb the parent links, rebuild the children lists, derive the
 * expected flag from ancestry and look names up. Entries are compared by address, so a loop up the
 * tree stops where an entry's parent is the entry itself.
 */
#include "language/language_types.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace quorlc {
namespace {

const LanguageType& root() { return kLanguageTypes.front(); }

TEST(LanguageTypesTest, EveryChainEndsAtTheOneSelfParentedRoot) {
  EXPECT_EQ(root().name, "");
  for (const LanguageType& type : kLanguageTypes) {
    SCOPED_TRACE(std::string(type.name));
    const LanguageType* at = &type;
    int steps = 0;
    // The step limit ends the loop even if the links form a cycle: it then stops at 5 steps and
    // fails the check below. The deepest valid chain, from aircraft, takes 4.
    while (&at->parent() != at && steps <= 4) {
      at = &at->parent();
      ++steps;
    }
    EXPECT_EQ(at, &root());
    EXPECT_LE(steps, 4);
  }
}

TEST(LanguageTypesTest, AircraftClimbsThroughTankUnitAndCommandObject) {
  std::vector<std::string> chain;
  // Collects the parent's name at each step, so "aircraft" itself is left out and the root's empty
  // name comes last.
  for (const LanguageType* at = findLanguageType("aircraft"); &at->parent() != at; at = &at->parent())
    chain.emplace_back(at->parent().name);
  EXPECT_EQ(chain, (std::vector<std::string>{"tank", "unit", "commandobject", ""}));
}

TEST(LanguageTypesTest, ChildrenOfEachTypeInBuildOrder) {
  std::map<std::string, std::vector<std::string>> children;
  for (const LanguageType& type : kLanguageTypes)
    if (&type.parent() != &type) children[std::string(type.parent().name)].emplace_back(type.name);
  // Types without children have no key here. The order within each list is table order, so moving
  // an entry among its siblings fails the comparison.
  const std::map<std::string, std::vector<std::string>> expected = {
      {"", {"int", "string", "player", "objectx", "commandobject"}},
      {"commandobject", {"unit"}},
      {"objectx", {"campaign", "mission"}},
      {"unit", {"unitex", "civil", "tank", "punit"}},
      {"tank", {"aircraft", "sapper", "harvester", "carrier", "repairer", "supplier", "builder", "transporter"}},
  };
  EXPECT_EQ(children, expected);
}

TEST(LanguageTypesTest, FlagMarksTheValueTypesPlayerAndUnitDescendants) {
  for (const LanguageType& type : kLanguageTypes) {
    SCOPED_TRACE(std::string(type.name));
    bool underUnit = false;
    // The climb starts at the type itself, so "unit" counts as being under unit, while its parent
    // "commandobject" does not.
    for (const LanguageType* at = &type; &at->parent() != at; at = &at->parent()) underUnit = underUnit || at->name == "unit";
    const bool valueOrPlayer = type.name == "int" || type.name == "string" || type.name == "player";
    EXPECT_EQ(type.flag, valueOrPlayer || underUnit);
  }
}

TEST(LanguageTypesTest, LookupFindsEachNameOnce) {
  std::set<std::string_view> names;
  for (const LanguageType& type : kLanguageTypes) {
    EXPECT_TRUE(names.insert(type.name).second) << "repeated name " << type.name;
    // The root takes part too, so looking up the empty name must return the root rather than null.
    EXPECT_EQ(findLanguageType(type.name), &type);
  }
  // "platoon" names a script type but no language type.
  EXPECT_EQ(findLanguageType("platoon"), nullptr);
  EXPECT_EQ(findLanguageType("Tank"), nullptr);
}

}  // namespace
}  // namespace quorlc
