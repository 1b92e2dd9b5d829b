/*
 * Checks the encoded header byte for byte: a little-endian flags word, a one-byte name length and
 * the name, a four-byte type if the flags have bit 0x10000000, then the 16-byte id.
 */
#include "script/header_encoder.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace quorlc {
namespace {

using namespace std::string_literals;

TEST(HeaderEncoderTest, WritesTheTypeOnlyWhenTheFlagsAnnounceIt) {
  const std::string id(16, '\x5A');
  struct Case {
    const char* name;
    ScriptHeader header;
    std::string content;
  };
  const Case cases[] = {
      {"no type word", {0, "hi", 7, id}, "\x00\x00\x00\x00\x02hi"s + id},
      {"type word present", {0x10000000, "", 3, id}, "\x00\x00\x00\x10\x00\x03\x00\x00\x00"s + id},
      {"saved flags", {CompiledScript::kSavedMagicFlags, "a", 2, id}, "\xFF\xA1\xD0\x39\x01" "a\x02\x00\x00\x00"s + id},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(encodeHeader(c.header), c.content);
  }
  // One byte holds the name length, so 255 is the highest it can state and 256 must throw.
  EXPECT_THROW(encodeHeader({0, std::string(256, 'n'), 0, id}), std::length_error);
}

}  // namespace
}  // namespace quorlc
