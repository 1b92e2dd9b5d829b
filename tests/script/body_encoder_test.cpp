// The body encoder is the inverse of the loader's body parsing: what it writes
// loads back field for field, and a loaded body encodes to its own bytes.

#include "script/body_encoder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "support/script_fixture.h"

namespace quorlc {
namespace {

using namespace std::string_literals;

CompiledScript loadBody(const std::string& content) {
  return CompiledScript::fromBytes("body.qcs", testing::compressed(testing::headerContent({})) +
                                                   testing::compressed(content));
}

TEST(BodyEncoderTest, EveryFieldLoadsBackAndALoadedBodyEncodesTheSame) {
  // Distinct values everywhere, zero bytes in the texts, and the repeats the
  // loader folds: a number twice, two references at one position.
  const ScriptBody written{
      .globalMemorySize = 0x80000001,
      .readOnlyMemory = "a\0b"s,
      .numbers = {9, 3, 9},
      .functionRefs = {{6, 1}, {2, 4}, {6, 5}},
      .states = {4, 0},
      .commands = {{3, {11, 12, 13, 14}}, {0, {21, 22, 23, 24}}},
      .events = {1, 2, 1},
      .code = "\x55\x00\xC3\x90\x90\x90\x90"s,
  };
  const CompiledScript script = loadBody(encodeBody(written));
  ASSERT_EQ(script.loadState(), LoadState::Loaded) << script.loadFailure();
  EXPECT_EQ(script.body(), encodeBody(written));
  EXPECT_EQ(script.globalMemorySize(), written.globalMemorySize);
  EXPECT_EQ(script.readOnlyMemory(), written.readOnlyMemory);
  EXPECT_EQ(script.numberSet(), (SortedSet{3, 9}));
  EXPECT_EQ(script.functionRefs(), (SortedMap{{2, 4}, {6, 5}}));
  EXPECT_EQ(script.stateTable(), written.states);
  EXPECT_EQ(script.commandTable(), written.commands);
  EXPECT_EQ(script.eventTable(), written.events);
  EXPECT_EQ(script.code(), written.code);

  // Folded once, a body is its own fixed point.
  const ScriptBody folded = bodyOf(script);
  const CompiledScript again = loadBody(encodeBody(folded));
  ASSERT_EQ(again.loadState(), LoadState::Loaded) << again.loadFailure();
  EXPECT_EQ(again.body(), encodeBody(folded));
  EXPECT_EQ(bodyOf(again), folded);
}

TEST(BodyEncoderTest, SamplesEncodeToTheBodiesTheyHold) {
  for (const char* file : {"tank.qcs", "harvester.qcs", "ai_transporter.qcs", "advanced_tank.qcs"}) {
    SCOPED_TRACE(file);
    const CompiledScript script(std::string(QUORLC_SOURCE_DIR) + "/samples/" + file);
    ASSERT_EQ(script.loadState(), LoadState::Loaded) << script.loadFailure();
    EXPECT_EQ(encodeBody(bodyOf(script)), script.body());
  }
}

TEST(BodyEncoderTest, MagicAndVersionAreWrittenAsGiven) {
  struct Case {
    const char* name;
    std::uint32_t magic;
    std::uint32_t version;
    const char* failure;
  };
  const Case cases[] = {
      {"magic", 0x11223344, CompiledScript::kBodyVersion, "the body's magic value is 11223344, expected 004f4351"},
      {"version", CompiledScript::kBodyMagic, 7, "the body's version is 7, expected 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CompiledScript script = loadBody(encodeBody({.magic = c.magic, .version = c.version}));
    EXPECT_EQ(script.loadState(), LoadState::BodyRejected);
    EXPECT_EQ(script.loadFailure(), c.failure);
  }
}

}  // namespace
}  // namespace quorlc
