#include "platform/temporary_name.h"

#include <gtest/gtest.h>

#include <string>

namespace quorlc {
namespace {

TEST(TemporaryNameTest, KeepsAShortStemOfTheTargetAndStaysShort) {
  std::string accented;  // 30 ASCII bytes, then two-byte characters across the cut
  accented.assign(31, 'a');
  for (int i = 0; i < 20; ++i) accented += "\xC3\xA9";
  struct Case {
    const char* name;
    std::string target;
    std::string stem;  // what the temporary name keeps of the target
  };
  const Case cases[] = {
      {"short name", "tank.qcs", "tank.qcs"},
      {"empty name", "", ""},
      {"255 bytes", std::string(255, 'n'), std::string(kTemporaryStemSize, 'n')},
      // Byte 32 would be the first half of a two-byte character: the cut comes before it.
      {"cut before a character", accented, std::string(31, 'a')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string name = temporaryName(c.target, 123456789);
    EXPECT_EQ(name.rfind("." + c.stem + ".quorlc-", 0), 0u) << name;
    EXPECT_EQ(name.size(), 1 + c.stem.size() + 8 + 6 + 4) << name;
    EXPECT_EQ(name.substr(name.size() - 4), ".tmp");
    EXPECT_NE(temporaryName(c.target, 123456790), name) << "another salt, another name";
  }
}

}  // namespace
}  // namespace quorlc
