// The options as the user meets them: the built tool run on fixture files,
// with standard output, standard error, exit status and the file afterwards.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "cli/run_cli.h"
#include "cli/several_files_hint.h"
#include <quorlc/id_text.h>
#include <quorlc/compiled_script.h>
#include "support/script_fixture.h"
#include "tool_process.h"

namespace quorlc {
namespace {

using namespace std::string_literals;
using testing::runTool;
using testing::ToolRun;

// An identity that is none of the known ones, so every option changes it.
const std::string kOddId = "\x10\x32\x54\x76\x98\xBA\xDC\xFE\x01\x23\x45\x67\x89\xAB\xCD\xEF"s;
// The first three groups show their bytes reversed, so the stored 10 32 54 76 reads 76543210; the
// last eight bytes keep their order.
const std::string kOddIdText = "76543210-ba98-fedc-0123-456789abcdef";
// The same bytes in the order in which they are stored, with no groups.
const std::string kOddIdHex = "1032547698badcfe0123456789abcdef";

// Read-only memory and code are filled in so that a save which lost or changed the body would show
// when the bodies are compared.
std::string oddScriptFile() {
  testing::HeaderFields header;
  header.id = kOddId;
  testing::BodyFields body;
  body.readOnlyMemory = "kept";
  body.code = "\x55\x89\xE5\x5D\xC3"s;
  return testing::scriptFile(header, body);
}

// For runs that must succeed without a warning, hint or error. A failure is reported at these
// lines, so callers that loop rely on their SCOPED_TRACE to name the case.
void expectClean(const ToolRun& run) {
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.exitStatus, 0);
}

// Having nothing to do counts as success: the hint goes to standard error, and the status stays 0.
TEST(OptionsTest, NoArgumentHasNothingToDo) {
  const ToolRun run = runTool({});
  EXPECT_EQ(run.out, "nothing to do\n");
  EXPECT_EQ(run.err, "hint: quorlc-script --help shows how to use it\n");
  EXPECT_EQ(run.exitStatus, 0);
}

// Sets each identity through the tool, then checks it twice: as the same run prints it, and as a
// fresh load finds it in the file.
TEST(OptionsTest, EverySettingOptionWritesItsIdentity) {
  struct Case {
    const char* option;
    // In stored byte order, as --hexid prints it: the scout's 00224f48 is the group 484f2200 in
    // the text form.
    const char* hex;
  };
  const Case cases[] = {
      {"--setadvancedtankid", "c08d1039c171d411ab0000a0c96683e9"},
      {"--setadvancedtankholdfireid", "a00f9b38c171d411ab0000a0c96683e9"},
      {"--setbuilderid", "eaeaeaea512151210000000000000003"},
      {"--setcarrierid", "eaeaeaea512151210000000000000002"},
      {"--setcivilid", "eaeaeaea512151210000000000000001"},
      {"--setcivillightsoffid", "2017c536c171d411ab0000a0c96683e9"},
      {"--setharvesterid", "eaeaeaea512151210000000000000004"},
      {"--sethelicopterid", "eaeaeaea512151210000000000000008"},
      {"--setplatoonid", "eaeaeaea512151210000000000000009"},
      {"--setrepairerid", "eaeaeaea512151210000000000000005"},
      {"--setsapperid", "eaeaeaea512151210000000000000006"},
      {"--setscoutid", "00224f48e774d411ab0000a0c96683e9"},
      {"--setsimpletankid", "604ed333c171d411ab0000a0c96683e9"},
      {"--setsupplierid", "eaeaeaea512151210000000000000007"},
      {"--settankid", "eaeaeaea512151210000000000000000"},
      {"--settankholdposid", "600f2832c171d411ab0000a0c96683e9"},
      {"--settanklightsoffid", "8069a931c171d411ab0000a0c96683e9"},
      {"--settransporterid", "eaeaeaea51215121000000000000000a"},
      {"--setaibuilderid", "eaeaeaea512151210000000000000103"},
      {"--setaicarrierid", "eaeaeaea512151210000000000000102"},
      {"--setaicivilid", "eaeaeaea512151210000000000000101"},
      {"--setaicivilemptyid", "a0cc9c3dc171d411ab0000a0c96683e9"},
      {"--setaiharvesterid", "eaeaeaea512151210000000000000104"},
      {"--setaihelicopterid", "eaeaeaea512151210000000000000108"},
      {"--setaitransporterid", "eaeaeaea51215121000000000000010a"},
  };
  testing::TempDir dir;
  const std::string path = dir.file("unit.qcs");
  testing::writeFile(path, oddScriptFile());
  // The reference for what a setting option must leave alone: name, type and body.
  const CompiledScript before(path);

  for (const Case& c : cases) {
    SCOPED_TRACE(c.option);
    // Written anew for each option, so that each starts from the odd identity and not from the one
    // the previous option saved.
    testing::writeFile(path, oddScriptFile());

    const ToolRun run = runTool({path, c.option, "--hexid"});
    EXPECT_EQ(run.out, std::string(c.hex) + "\n");
    expectClean(run);

    // Loaded again from disk, because the output above could be right even if the save had not
    // reached the file.
    const CompiledScript after(path);
    EXPECT_EQ(after.loadState(), LoadState::Loaded);
    EXPECT_EQ(scriptIdHex(after), c.hex);
    EXPECT_EQ(after.name(), before.name());
    EXPECT_EQ(after.type(), before.type());
    EXPECT_EQ(after.body(), before.body());
  }
}

// Each printing option must show the identity as the options before it left it, and the file must
// end up with the last one set.
TEST(OptionsTest, OptionsRunInOrderOnTheIdentityHeldAtThatPoint) {
  const std::string tankText = "eaeaeaea-2151-2151-0000-000000000000";
  const std::string scoutText = "484f2200-74e7-11d4-ab00-00a0c96683e9";
  struct Case {
    const char* name;
    std::vector<std::string> options;
    std::string out;
    std::string finalIdText;  // in the file afterwards
  };
  // Setting the same identity twice must pass silently too: the second --setscoutid changes
  // nothing, yet it is neither an error nor reported.
  const Case cases[] = {
      {"both forms", {"--id", "--hexid"}, kOddIdText + "\n" + kOddIdHex + "\n", kOddIdText},
      {"print, set, print", {"--id", "--settankid", "--id"}, kOddIdText + "\n" + tankText + "\n", tankText},
      {"the last setting stays", {"--settankid", "--setscoutid", "--id"}, scoutText + "\n", scoutText},
      {"the same setting twice", {"--setscoutid", "--setscoutid"}, "", scoutText},
      {"ignored between printed",
       {"--hexid", "--bogus", "--id"},
       kOddIdHex + "\nparameter ignored: \"--bogus\"\n" + kOddIdText + "\n",
       kOddIdText},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::TempDir dir;
    const std::string path = dir.file("unit.qcs");
    testing::writeFile(path, oddScriptFile());
    // The path has to come first; the case's options follow in the order they are listed.
    std::vector<std::string> args{path};
    args.insert(args.end(), c.options.begin(), c.options.end());

    const ToolRun run = runTool(args);
    EXPECT_EQ(run.out, c.out);
    expectClean(run);
    EXPECT_EQ(scriptIdText(CompiledScript(path)), c.finalIdText);
  }
}

TEST(OptionsTest, ArgumentsThatAreNoOptionAreIgnoredOneByOne) {
  testing::TempDir dir;
  const std::string path = dir.file("unit.qcs");
  const std::string file = oddScriptFile();
  testing::writeFile(path, file);

  // Near misses of real options, an empty argument and a second path. None may act as an option,
  // however close it comes: --SETTANKID must not set the identity.
  const ToolRun run = runTool({path, "--ID", "--i", "-id", "--id=1", "", "--settankid ", "--SETTANKID", path});
  EXPECT_EQ(run.out,
            "parameter ignored: \"--ID\"\n"
            "parameter ignored: \"--i\"\n"
            "parameter ignored: \"-id\"\n"
            "parameter ignored: \"--id=1\"\n"
            "parameter ignored: \"\"\n"
            "parameter ignored: \"--settankid \"\n"
            "parameter ignored: \"--SETTANKID\"\n"
            "parameter ignored: \"" + path + "\"\n");
  // Those close to an option get a hint each; standard output is as without them.
  EXPECT_EQ(run.err,
            "hint: did you mean --id?\n"
            "hint: did you mean --id?\n"
            "hint: did you mean --id?\n"
            "hint: did you mean --settankid?\n"
            "hint: did you mean --settankid?\n" +
                severalFilesHint({}));
  EXPECT_EQ(run.exitStatus, 0);
  // Byte for byte the same, so the file was not even saved again with other compression.
  EXPECT_EQ(testing::readFile(path), file);
}

TEST(OptionsTest, PrintingOptionsOnAPathWithoutAScriptPrintNothing) {
  testing::TempDir dir;
  const std::string path = dir.file("missing.qcs");
  // Two options, but one warning: it belongs to the load, which happens once, and a missing file
  // alone does not make the status 1.
  const ToolRun run = runTool({path, "--id", "--hexid"});
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "warning: " + path + ": no such file\n");
  EXPECT_EQ(run.exitStatus, 0);
}

TEST(OptionsTest, FirstArgumentIsAlwaysThePath) {
  // Run from where no file is named --id, so the report is that of no file.
  const ToolRun run = runTool({"--id"});
  // Only the part before MagicFlags is compared, enough to show that --id was taken as the file's
  // name.
  EXPECT_EQ(run.out.substr(0, run.out.find("MagicFlags")),
            "QuorlC\n~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~\nFile:       --id\n");
  // The second line appears because the argument in the path's place is itself the name of an
  // option.
  EXPECT_EQ(run.err,
            "warning: --id: no such file\n"
            "hint: the script's path comes first, then the options: quorlc-script FILE --id\n");
  EXPECT_EQ(run.exitStatus, 0);
}

TEST(OptionsTest, RunCliWritesOnlyToTheStreamsItIsGiven) {
  testing::TempDir dir;
  const std::string path = dir.file("header-only.qcs");
  testing::HeaderFields header;
  header.id = kOddId;
  // A header without a body is enough for --id to print, but not for --settankid to save, so a
  // single call writes to both streams.
  testing::writeFile(path, testing::compressed(testing::headerContent(header)));

  std::ostringstream out;
  std::ostringstream err;
  // The refusal decides the status, and the ignored argument after it does not set it back to 0.
  EXPECT_EQ(runCli({path, "--id", "--settankid", "--bogus"}, out, err), 1);
  EXPECT_EQ(out.str(), kOddIdText + "\nparameter ignored: \"--bogus\"\n");
  EXPECT_EQ(err.str(), "warning: " + path + ": no body stream after the header\nerror: " + path +
                          ": not a complete compiled script; identity not changed: no body stream after the header\n");
}

}  // namespace
}  // namespace quorlc
