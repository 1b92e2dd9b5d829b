// --help, -h, /? and --version as the first argument: the usage or the version
// when no file has that name, the script as before when one does. The names
// are looked up in the current folder, so each case runs in a fresh one.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/cli_run.h"
#include <quorlc/known_script_ids.h>
#include "support/script_fixture.h"

namespace quorlc {
namespace {

using testing::InFreshFolder;
using testing::runCliInProcess;

// The lines of the usage that describe `option`: those that start with it.
int linesFor(const std::string& usage, const std::string& option) {
  int count = 0;
  for (std::size_t at = usage.find("\n  " + option + " "); at != std::string::npos;
       at = usage.find("\n  " + option + " ", at + 1))
    ++count;
  return count;
}

TEST(HelpOptionTest, UsageListsEveryOptionOnOneLine) {
  InFreshFolder folder;
  const testing::CliRun help = runCliInProcess({"--help"});
  EXPECT_EQ(help.out.substr(0, help.out.find('\n')), "usage: quorlc-script FILE [OPTION]...");
  EXPECT_EQ(help.err, "");
  EXPECT_EQ(help.exitStatus, 0);

  std::vector<std::string> options = {"--id", "--hexid", "--role", "--listing", "--json", "--help, -h, /?", "--version"};
  for (const KnownScriptId& entry : kKnownScriptIds)
    if (entry.option) options.emplace_back(*entry.option);
  for (const std::string& option : options) EXPECT_EQ(linesFor(help.out, option), 1) << option;
}

TEST(HelpOptionTest, EachSettingOptionWithItsRole) {
  InFreshFolder folder;
  const std::string usage = runCliInProcess({"--help"}).out;
  for (const KnownScriptId& entry : kKnownScriptIds) {
    if (!entry.option) continue;
    const std::string option(*entry.option);
    const std::string line = "\n  " + option + std::string(30 - option.size(), ' ') + std::string(entry.role) + "\n";
    EXPECT_NE(usage.find(line), std::string::npos) << option;
  }
}

TEST(HelpOptionTest, HelpAskedForAnotherWayGetsTheHint) {
  InFreshFolder folder;
  const std::string hint = "hint: quorlc-script --help shows how to use it\n";
  struct Case {
    std::vector<std::string> args;
    bool hinted;
  };
  const Case cases[] = {
      {{"/help"}, true},
      {{"/h"}, true},
      {{"-?"}, true},
      {{"--Help"}, true},
      {{"/HELP"}, true},
      {{"-help"}, true},
      // Only as the one argument: with options after it, it is a path like any other.
      {{"/help", "--id"}, false},
      {{"/helpme"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.front());
    const testing::CliRun run = runCliInProcess(c.args);
    // The load's warning (no such file, or a name Windows does not allow) comes first.
    EXPECT_TRUE(run.err.starts_with("warning: " + c.args.front() + ": ")) << run.err;
    EXPECT_EQ(run.err.ends_with(hint), c.hinted) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), c.hinted ? 2 : 1) << run.err;
    // The report itself is that of any missing file.
    if (c.args.size() == 1) {
      EXPECT_EQ(run.out.substr(0, 6), "QuorlC");
    }
    EXPECT_EQ(run.exitStatus, 0);
  }
  // A file of that name is a script like any other, with no hint.
  testing::writeFile("--Help", testing::scriptFile({}, {}));
  EXPECT_EQ(runCliInProcess({"--Help"}).err, "");
}

TEST(HelpOptionTest, FirstArgumentWithoutAFileOfThatName) {
  InFreshFolder folder;
  const std::string usage = runCliInProcess({"--help"}).out;
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string out;
  };
  const Case cases[] = {
      {"short form", {"-h"}, usage},
      {"the Windows form", {"/?"}, usage},
      {"later arguments are not looked at", {"--help", "--id", "more.qcs"}, usage},
      {"version", {"--version"}, "quorlc-script " QUORLC_VERSION "\n"},
      {"no option after the file", {"missing.qcs", "--help"}, "parameter ignored: \"--help\"\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const testing::CliRun run = runCliInProcess(c.args);
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.exitStatus, 0);
  }
}

TEST(HelpOptionTest, HelpAfterTheFileSaysThatHelpComesFirst) {
  InFreshFolder folder;
  testing::writeFile("unit.qcs", testing::scriptFile({}, {}));
  const std::string hint = "hint: for help, run quorlc-script --help\n";
  struct Case {
    std::vector<std::string> args;
    std::string out;
    std::string err;
  };
  const Case cases[] = {
      {{"unit.qcs", "--help"}, "parameter ignored: \"--help\"\n", hint},
      {{"unit.qcs", "-h"}, "parameter ignored: \"-h\"\n", hint},
      {{"unit.qcs", "/?"}, "parameter ignored: \"/?\"\n", hint},
      // Once for each, among the other options, which still run.
      {{"unit.qcs", "--help", "--role", "/?"},
       "parameter ignored: \"--help\"\ntank\nparameter ignored: \"/?\"\n", hint + hint},
      // Other ways of asking are ignored parameters like any other.
      {{"unit.qcs", "/help"}, "parameter ignored: \"/help\"\n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[1]);
    const testing::CliRun run = runCliInProcess(c.args);
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.exitStatus, 0);
  }
}

TEST(HelpOptionTest, AFileOrFolderOfThatNameIsLoadedAsBefore) {
  InFreshFolder folder;
  testing::writeFile("--help", testing::scriptFile({}, {}));
  testing::writeFile("--version", testing::scriptFile({}, {}));
  std::filesystem::create_directory("-h");

  const testing::CliRun help = runCliInProcess({"--help"});
  EXPECT_EQ(help.out.substr(0, help.out.find("MagicFlags")),
            "QuorlC\n~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~\nFile:       --help\n");
  EXPECT_NE(help.out.find("Name:       fixture\n"), std::string::npos);
  EXPECT_EQ(help.err, "");

  const testing::CliRun version = runCliInProcess({"--version", "--id"});
  EXPECT_EQ(version.out, "eaeaeaea-2151-2151-0000-000000000000\n");
  EXPECT_EQ(version.err, "");

  const testing::CliRun folderRun = runCliInProcess({"-h", "--id"});
  EXPECT_EQ(folderRun.out, "");
  EXPECT_EQ(folderRun.err, "warning: -h: is a folder\n");
  EXPECT_EQ(folderRun.exitStatus, 0);
}

}  // namespace
}  // namespace quorlc
