/*
 * Checks the table of well-known script identities and the functions that read it or use it on a
 * script. The first test fixes the table's shape: unique bytes, options and counts. The others
 * look entries up by option, role and bytes, and call setScriptId, scriptRole and
 * randomizeScriptId on in-memory scripts built by scriptWithId. Lookups return pointers into the
 * table or null, so lookup results can be compared by address.
 */
#include <quorlc/known_script_ids.h>

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "text/text_format.h"

namespace quorlc {
namespace {

using namespace std::literals;

// The sv suffix takes the length from the literal, so the zero bytes count. Built from a plain
// char pointer, this view would stop at the first zero and hold 8 bytes instead of 14.
constexpr std::string_view kKindPrefix = "\xEA\xEA\xEA\xEA\x51\x21\x51\x21\x00\x00\x00\x00\x00\x00"sv;
constexpr std::string_view kGuidTail = "\xD4\x11\xAB\x00\x00\xA0\xC9\x66\x83\xE9"sv;

// A script with no file behind it, holding `id`.
CompiledScript scriptWithId(const std::string& id) {
  // The path names nothing to load, so the script stays NotLoaded and its identity is just what
  // setId stores, whatever its length.
  CompiledScript script("no such file");
  script.setId(id);
  return script;
}

TEST(KnownScriptIdsTest, TableHoldsBothFamiliesWithoutRepeats) {
  std::set<std::string_view> options;
  std::set<std::string_view> ids;
  std::set<std::string_view> kinds;  // the last two bytes of each kind identity
  int guids = 0;
  for (const KnownScriptId& entry : kKnownScriptIds) {
    SCOPED_TRACE(hexBytes(entry.bytes));
    EXPECT_TRUE(ids.insert(entry.bytes).second);
    if (entry.option) {
      EXPECT_TRUE(options.insert(*entry.option).second);
      EXPECT_TRUE(entry.option->starts_with("--set") && entry.option->ends_with("id"));
    }
    if (entry.bytes.starts_with(kKindPrefix)) {
      // The prefix fills 14 of the 16 bytes, leaving the AI byte and then the kind byte: 01 08 for
      // the AI helicopter.
      kinds.insert(entry.bytes.substr(14));
    } else {
      ++guids;
      EXPECT_TRUE(entry.bytes.ends_with(kGuidTail));
    }
  }
  EXPECT_EQ(options.size(), 25u);
  // Every kind code 00 to 0A, plain and AI.
  for (char ai : {'\x00', '\x01'})
    for (char kind = 0; kind <= 0x0A; ++kind) EXPECT_TRUE(kinds.contains(std::string{ai, kind})) << int(kind);
  // Two AI values times eleven kind codes give 22, so together with the loop above this rules out
  // any further kind.
  EXPECT_EQ(kinds.size(), 22u);
  // With the 22 kinds this makes 30 entries; as only 25 have an option, five can be found by role
  // or bytes alone.
  EXPECT_EQ(guids, 8);
}

TEST(KnownScriptIdsTest, OptionsAreFoundOnlyByTheirExactText) {
  const KnownScriptId* tank = findKnownScriptId("--settankid");
  ASSERT_NE(tank, nullptr);
  EXPECT_EQ(tank->bytes, "\xEA\xEA\xEA\xEA\x51\x21\x51\x21\x00\x00\x00\x00\x00\x00\x00\x00"sv);
  const KnownScriptId* helicopter = findKnownScriptId("--sethelicopterid");
  const KnownScriptId* aiHelicopter = findKnownScriptId("--setaihelicopterid");
  ASSERT_NE(helicopter, nullptr);
  ASSERT_NE(aiHelicopter, nullptr);
  EXPECT_EQ(hexBytes(helicopter->bytes), "eaeaeaea512151210000000000000008");
  EXPECT_EQ(hexBytes(aiHelicopter->bytes), "eaeaeaea512151210000000000000108");

  // The empty text must not find the entries that have no option.
  for (const char* text : {"", "--SETTANKID", "--settank", "--settankid ", "settankid", "--id", "--hexid"}) {
    SCOPED_TRACE(text);
    // The near misses cover wrong case, a cut-off option, a trailing blank and missing dashes.
    // Unlike the lookup by role, this one forgives none of them.
    EXPECT_EQ(findKnownScriptId(text), nullptr);
  }
}

TEST(KnownScriptIdsTest, SetScriptIdReplacesAnyIdentityAndNothingElse) {
  const KnownScriptId& scout = *findKnownScriptId("--setscoutid");
  // The old identity may be empty, too short, of full length but unrelated, or already the wanted
  // one; the result must be the same for all four.
  for (const std::string& before : {""s, "short"s, std::string(16, '\x7F'), std::string(scout.bytes)}) {
    SCOPED_TRACE(hexBytes(before));
    CompiledScript script = scriptWithId(before);
    setScriptId(script, scout);
    EXPECT_EQ(script.id(), scout.bytes);
    EXPECT_EQ(script.name(), "");
    EXPECT_EQ(script.path(), "no such file");
    EXPECT_EQ(script.loadState(), LoadState::NotLoaded);
  }
}

TEST(KnownScriptIdsTest, RolesAreTheGamesWordsOneEach) {
  struct Case {
    std::string_view bytes;
    std::string_view role;
  };
  // One of each family and the entries without an option; the rest are
  // checked against the command line in tests/cli.
  const Case cases[] = {
      {"\xC0\x8D\x10\x39\xC1\x71\xD4\x11\xAB\x00\x00\xA0\xC9\x66\x83\xE9"sv, "advanced tank"},
      {"\x60\x0F\x28\x32\xC1\x71\xD4\x11\xAB\x00\x00\xA0\xC9\x66\x83\xE9"sv, "tank, hold position"},
      {"\xA0\xCC\x9C\x3D\xC1\x71\xD4\x11\xAB\x00\x00\xA0\xC9\x66\x83\xE9"sv, "AI civil, empty"},
      {"\xEA\xEA\xEA\xEA\x51\x21\x51\x21\x00\x00\x00\x00\x00\x00\x00\x04"sv, "harvester"},
      {"\xEA\xEA\xEA\xEA\x51\x21\x51\x21\x00\x00\x00\x00\x00\x00\x01\x0A"sv, "AI transporter"},
      {"\xEA\xEA\xEA\xEA\x51\x21\x51\x21\x00\x00\x00\x00\x00\x00\x01\x00"sv, "AI tank"},
      {"\xEA\xEA\xEA\xEA\x51\x21\x51\x21\x00\x00\x00\x00\x00\x00\x01\x05"sv, "AI repairer"},
      {"\xEA\xEA\xEA\xEA\x51\x21\x51\x21\x00\x00\x00\x00\x00\x00\x01\x06"sv, "AI sapper"},
      {"\xEA\xEA\xEA\xEA\x51\x21\x51\x21\x00\x00\x00\x00\x00\x00\x01\x07"sv, "AI supplier"},
      {"\xEA\xEA\xEA\xEA\x51\x21\x51\x21\x00\x00\x00\x00\x00\x00\x01\x09"sv, "AI platoon"},
      {""sv, ""},  // no identity at all
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.role);
    EXPECT_EQ(scriptRole(scriptWithId(std::string(c.bytes))), c.role);
    // An empty role means there is no identity, so there is no entry to look up; the last loop of
    // this test expects null for the empty text.
    if (c.role.empty()) continue;
    const KnownScriptId* byRole = findKnownScriptIdByRole(c.role);
    ASSERT_NE(byRole, nullptr);
    EXPECT_EQ(byRole->bytes, c.bytes);
    // Compares addresses: both lookups must lead to the same table entry, not merely to equal
    // contents.
    EXPECT_EQ(findKnownScriptIdByBytes(c.bytes), byRole);
  }

  std::set<std::string_view> roles;
  // Roles must be unique for a lookup by role to have one answer, and kUnknownRole must stay out
  // of the table so that it cannot be mistaken for an entry's role.
  for (const KnownScriptId& entry : kKnownScriptIds) EXPECT_TRUE(roles.insert(entry.role).second) << entry.role;
  EXPECT_FALSE(roles.contains(kUnknownRole));

  // A valid identity outside the table, and identities of the wrong length.
  EXPECT_EQ(scriptRole(scriptWithId(std::string(16, '\x7F'))), "unknown");
  EXPECT_EQ(scriptRole(scriptWithId(std::string(15, '\xEA'))), "");
  EXPECT_EQ(scriptRole(scriptWithId("")), "");
  // Roles as people type them: case and blanks aside, the text must be the role's.
  for (const char* text : {"Tank", " tank ", "TANK\t", "tank,  hold\tposition"}) {
    SCOPED_TRACE(text);
    const KnownScriptId* entry = findKnownScriptIdByRole(text);
    ASSERT_NE(entry, nullptr);
    // The texts name two roles, "tank" and "tank, hold position", which share their first four
    // characters, so one check serves both.
    EXPECT_EQ(entry->role.substr(0, 4), "tank");
  }
  // Blanks may surround the text or be repeated between words, but they may not split a word, as
  // in "ta nk", or be missing where the role has one, as after the comma in the last text.
  for (const char* text : {"", " ", "ta nk", "tanks", "unknown", "--settankid", "tank,hold position"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(findKnownScriptIdByRole(text), nullptr);
  }
}

// What randomizeScriptId draws in a fresh process: tests/programs/first_random_identity.cpp.
TEST(KnownScriptIdsTest, RandomizeScriptIdLeavesOtherLengthsAlone) {
  // Besides the empty identity, 15 and 17 are the lengths just below and above the valid 16, so a
  // check in one direction only would fail here.
  for (const std::string& id : {""s, std::string(15, 'a'), std::string(17, 'a')}) {
    SCOPED_TRACE(id.size());
    CompiledScript script = scriptWithId(id);
    randomizeScriptId(script);
    EXPECT_EQ(script.id(), id);
  }
}

}  // namespace
}  // namespace quorlc
