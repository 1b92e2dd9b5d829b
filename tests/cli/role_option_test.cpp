// --role: the role text of the identity the script holds at that point of the
// run, "unknown" for a valid identity outside the table, and nothing when the
// identity is not valid, as --id prints nothing then.

#include <gtest/gtest.h>

#include <string>

#include "cli/cli_run.h"
#include "support/script_fixture.h"

namespace quorlc {
namespace {

using namespace std::string_literals;
using testing::runCliInProcess;

// A complete script, header and body, in which nothing but the identity differs from the fixture's
// defaults. The id is passed as raw bytes, not as the dashed text that --id prints.
std::string scriptWithId(const std::string& id) {
  testing::HeaderFields header;
  header.id = id;
  return testing::scriptFile(header, testing::BodyFields());
}

// Sixteen bytes that form a valid identity but match no role, so --role answers "unknown" rather
// than printing nothing.
const std::string kOddId = "\x10\x32\x54\x76\x98\xBA\xDC\xFE\x01\x23\x45\x67\x89\xAB\xCD\xEF"s;

// Options run from left to right, so one command line can show the role before and after the
// setting option. The rows stand in the same order as the numbers 1 to 25 in the dialogue's list.
TEST(RoleOptionTest, EachSettingOptionGivesItsRole) {
  struct Case {
    const char* option;
    const char* role;
  };
  const Case cases[] = {
      {"--setadvancedtankid", "advanced tank"},
      {"--setadvancedtankholdfireid", "advanced tank, hold fire"},
      {"--setbuilderid", "builder"},
      {"--setcarrierid", "carrier"},
      {"--setcivilid", "civil"},
      {"--setcivillightsoffid", "civil, lights off"},
      {"--setharvesterid", "harvester"},
      {"--sethelicopterid", "helicopter"},
      {"--setplatoonid", "platoon"},
      {"--setrepairerid", "repairer"},
      {"--setsapperid", "sapper"},
      {"--setscoutid", "scout"},
      {"--setsimpletankid", "simple tank"},
      {"--setsupplierid", "supplier"},
      {"--settankid", "tank"},
      {"--settankholdposid", "tank, hold position"},
      {"--settanklightsoffid", "tank, lights off"},
      {"--settransporterid", "transporter"},
      {"--setaibuilderid", "AI builder"},
      {"--setaicarrierid", "AI carrier"},
      {"--setaicivilid", "AI civil"},
      {"--setaicivilemptyid", "AI civil, empty"},
      {"--setaiharvesterid", "AI harvester"},
      {"--setaihelicopterid", "AI helicopter"},
      {"--setaitransporterid", "AI transporter"},
  };
  testing::TempDir dir;
  const std::string path = dir.file("unit.qcs");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option);
    // Written anew for each option; otherwise the first --role would print the role saved by the
    // row before instead of "unknown".
    testing::writeFile(path, scriptWithId(kOddId));
    // The first --role sees the identity before the option, the second the one it saved.
    const testing::CliRun run = runCliInProcess({path, "--role", c.option, "--role"});
    EXPECT_EQ(run.out, "unknown\n" + std::string(c.role) + "\n");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.exitStatus, 0);
    // A second run loads the file from disk, which shows that the option saved the role and did
    // not just change it in memory.
    EXPECT_EQ(runCliInProcess({path, "--role"}).out, std::string(c.role) + "\n");
  }
}

TEST(RoleOptionTest, IdentitiesWithoutAnOptionAndOutsideTheTable) {
  struct Case {
    const char* name;
    std::string file;  // empty: no file at the path
    std::string out;
  };
  // The s suffix matters here: these identities contain zero bytes, and a plain literal turned
  // into a string would end at the first one, after 8 of the 16 bytes. The five named rows differ
  // in their last byte alone. The cut header keeps 12 bytes and so ends before the identity, which
  // must give empty output, not "unknown".
  const Case cases[] = {
      {"AI tank", scriptWithId("\xEA\xEA\xEA\xEA\x51\x21\x51\x21\x00\x00\x00\x00\x00\x00\x01\x00"s), "AI tank\n"},
      {"AI repairer", scriptWithId("\xEA\xEA\xEA\xEA\x51\x21\x51\x21\x00\x00\x00\x00\x00\x00\x01\x05"s), "AI repairer\n"},
      {"AI sapper", scriptWithId("\xEA\xEA\xEA\xEA\x51\x21\x51\x21\x00\x00\x00\x00\x00\x00\x01\x06"s), "AI sapper\n"},
      {"AI supplier", scriptWithId("\xEA\xEA\xEA\xEA\x51\x21\x51\x21\x00\x00\x00\x00\x00\x00\x01\x07"s), "AI supplier\n"},
      {"AI platoon", scriptWithId("\xEA\xEA\xEA\xEA\x51\x21\x51\x21\x00\x00\x00\x00\x00\x00\x01\x09"s), "AI platoon\n"},
      {"a kind code past the table", scriptWithId("\xEA\xEA\xEA\xEA\x51\x21\x51\x21\x00\x00\x00\x00\x00\x00\x00\x0B"s),
       "unknown\n"},
      {"any other identity", scriptWithId(kOddId), "unknown\n"},
      {"a header that ends before the identity",
       testing::compressed(testing::headerContent(testing::HeaderFields()).substr(0, 12)), ""},
      {"no file", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::TempDir dir;
    const std::string path = dir.file("unit.qcs");
    // An empty string in the table stands for no file at all, not for a file of zero length.
    if (!c.file.empty()) testing::writeFile(path, c.file);
    const testing::CliRun run = runCliInProcess({path, "--role"});
    EXPECT_EQ(run.out, c.out);
    // The status stays 0 in every row, even for the cut header and the absent file: having no role
    // to print is not a failure of the run.
    EXPECT_EQ(run.exitStatus, 0);
  }
}

}  // namespace
}  // namespace quorlc
