// The hints for command lines as modders type them: each goes to standard
// error, and standard output and the exit status stay what the run gives
// without it. Names are looked up in the current folder, so the cases run in
// a fresh one, where the names read as a user types them.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include <quorlc/header_report.h>

#include "cli/cli_run.h"
#include "cli/dialogue_fixture.h"
#include "support/script_fixture.h"

namespace quorlc {
namespace {

#if defined(_WIN32)
const std::string kLoopHint =
    "hint: quorlc-script reads one script per run; for several, use a loop: "
    "for %f in (*.qcs) do quorlc-script \"%f\" --settankid --role, or drop the files on quorlc-script.exe\n";
const std::string kBareLoopHint =
    "hint: quorlc-script reads one script per run; for several, use a loop: "
    "for %f in (*.qcs) do quorlc-script \"%f\", or drop the files on quorlc-script.exe\n";
#else
const std::string kLoopHint =
    "hint: quorlc-script reads one script per run; for several, use a loop: "
    "for f in *.qcs; do quorlc-script \"$f\" --settankid --role; done\n";
const std::string kBareLoopHint =
    "hint: quorlc-script reads one script per run; for several, use a loop: "
    "for f in *.qcs; do quorlc-script \"$f\"; done\n";
#endif

// The header report of whatever is at `path`, as the run prints it.
std::string reportOf(const std::string& path) {
  std::ostringstream report;
  printHeaderReport(CompiledScript(path), report);
  return report.str();
}

TEST(HintLinesTest, EachCommandLineAgainstItsStandardError) {
  testing::InFreshFolder folder;
  struct Case {
    std::vector<std::string> args;
    std::string out;  // "report" for the header report of the first argument
    std::string err;
    int status;
  };
  const Case cases[] = {
      // A shell's *.qcs: the first file is the script, the rest are ignored parameters.
      {{"harvester.qcs", "tank.qcs", "--settankid", "--role"},
       "parameter ignored: \"tank.qcs\"\ntank\n",
       kLoopHint,
       0},
      {{"harvester.qcs", "tank.qcs", "notes.txt"},
       "parameter ignored: \"tank.qcs\"\nparameter ignored: \"notes.txt\"\n",
       kBareLoopHint,
       0},
      // Other files after a first argument that names none: that one is the mistake.
      {{"missing.qcs", "tank.qcs"}, "parameter ignored: \"tank.qcs\"\n", "warning: missing.qcs: no such file\n", 0},
      // A mistyped option in the first place.
      {{"--versoin"}, "report", "warning: --versoin: no such file\nhint: did you mean --version?\n", 0},
      {{"-version"}, "report", "warning: -version: no such file\nhint: did you mean --version?\n", 0},
      {{"--hepl"}, "report", "warning: --hepl: no such file\nhint: did you mean --help?\n", 0},
      {{"--settnkid", "tank.qcs"},
       "parameter ignored: \"tank.qcs\"\n",
       "warning: --settnkid: no such file\nhint: did you mean --settankid? The script's path comes first, then the "
       "options: quorlc-script FILE --settankid\n",
       0},
      {{"-x"}, "report", "warning: -x: no such file\n", 0},
      {{"--frobnicate"}, "report", "warning: --frobnicate: no such file\n", 0},
      // A setting option on a file that did not load gives the load's reason.
      {{"missing.qcs", "--settankid"},
       "",
       "warning: missing.qcs: no such file\n"
       "error: missing.qcs: not a complete compiled script; identity not changed: no such file\n",
       1},
      {{"notes.txt", "--settankid"},
       "",
       "warning: notes.txt: this is not a compiled QuorlC script (no zlib stream at the start of the file)\n"
       "error: notes.txt: not a complete compiled script; identity not changed: no zlib stream at the start of the "
       "file\n",
       1},
      {{"notes.txt"},
       "report",
       "warning: notes.txt: this is not a compiled QuorlC script (no zlib stream at the start of the file)\n",
       0},
      {{"tank.qcs", "-h"}, "parameter ignored: \"-h\"\n", "hint: for help, run quorlc-script --help\n", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.front() + (c.args.size() > 1 ? " " + c.args[1] : ""));
    testing::writeFile("harvester.qcs", testing::harvesterFile());
    testing::writeFile("tank.qcs", testing::scriptWithRole(testing::knownRole("tank")));
    testing::writeFile("notes.txt", "not a script\n");

    const std::string report = reportOf(c.args.front());
    const testing::CliRun run = testing::runCliInProcess(c.args);
    EXPECT_EQ(run.out, c.out == "report" ? report : c.out);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.exitStatus, c.status);
  }
}

}  // namespace
}  // namespace quorlc
