/*
 * Checks the two lookups behind the hints: closeOption, which finds the option a mistyped
 * parameter probably meant, and isOption, which accepts exact spellings only. Each is called
 * directly, without running the tool.
 */
#include "cli/option_hint.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

namespace quorlc {
namespace {

TEST(OptionHintTest, NamesTheOptionAParameterIsCloseTo) {
  struct Case {
    const char* name;
    std::string parameter;
    // Holds nullopt where no option is near enough for a hint.
    std::optional<std::string_view> option;
  };
  // Letter case costs no edits, or --SETTANKID would be nine away. Two edits are allowed for a
  // long name, as in --settnkd, but --settnk lacks three letters. A two-letter option allows one,
  // so -id matches and --id=1 does not.
  const Case cases[] = {
      {"case only", "--SETTANKID", "--settankid"},
      {"case only, short option", "--ID", "--id"},
      {"one letter dropped", "--settnkid", "--settankid"},
      {"one letter added", "--settankkid", "--settankid"},
      {"one letter changed", "--settenkid", "--settankid"},
      {"two neighbours swapped", "--settnakid", "--settankid"},
      {"two edits", "--settnkd", "--settankid"},
      {"a trailing blank", "--settankid ", "--settankid"},
      {"one dash", "-listing", "--listing"},
      {"role, case only", "--Role", "--role"},
      {"without the AI part", "--setaiharvestrid", "--setaiharvesterid"},
      {"one edit from a two-letter option", "-id", "--id"},
      {"three edits", "--settnk", std::nullopt},
      {"two edits of a two-letter option", "--id=1", std::nullopt},
      {"too short to be anything", "-v", std::nullopt},
      {"empty", "", std::nullopt},
      {"a path", "C:\\mods\\tank.qcs", std::nullopt},
      {"a long argument", std::string(5000, 'x'), std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(closeOption(c.parameter), c.option);
  }
}

TEST(OptionHintTest, KnowsTheOptionsThatFollowThePath) {
  EXPECT_TRUE(isOption("--id"));
  EXPECT_TRUE(isOption("--listing"));
  EXPECT_TRUE(isOption("--role"));
  EXPECT_TRUE(isOption("--setaitransporterid"));
  EXPECT_FALSE(isOption("--help"));
  // Exact match only, though closeOption names --id for the same text.
  EXPECT_FALSE(isOption("--ID"));
  EXPECT_FALSE(isOption("tank.qcs"));
}

}  // namespace
}  // namespace quorlc
