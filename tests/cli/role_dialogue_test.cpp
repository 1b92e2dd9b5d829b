// The offer of a new role after a dropped script's report, driven through
// string streams as a console user would answer it, and the files dropped
// several at once.

#include "cli/role_dialogue.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>

#include <quorlc/id_text.h>
#include <quorlc/known_script_ids.h>

#include "cli/dropped_files.h"
#include "cli/run_cli.h"
#include "cli/dialogue_fixture.h"
#include "support/script_fixture.h"

namespace quorlc {
namespace {

using testing::harvesterFile;
using testing::setWritable;

// What the user sees before answering, for a script whose role is harvester.
std::string harvesterQuestion(const std::string& name = "unit.qcs") {
  // The whole screen is spelled out, so a change to a role's wording, its number or the column
  // layout fails these tests. Numbers run down the left column from 1 to 13 and go on in the right
  // from 14 to 25. The last line has no line end, so whatever is written after the question
  // follows on the same line of the captured text.
  return "\nTo give this script another role, type its number and press Enter:\n"
         "   1  advanced tank                14  supplier\n"
         "   2  advanced tank, hold fire     15  tank\n"
         "   3  builder                      16  tank, hold position\n"
         "   4  carrier                      17  tank, lights off\n"
         "   5  civil                        18  transporter\n"
         "   6  civil, lights off            19  AI builder\n"
         "   7  harvester  (now)             20  AI carrier\n"
         "   8  helicopter                   21  AI civil\n"
         "   9  platoon                      22  AI civil, empty\n"
         "  10  repairer                     23  AI harvester\n"
         "  11  sapper                       24  AI helicopter\n"
         "  12  scout                        25  AI transporter\n"
         "  13  simple tank\n"
         "\n"
         "File: " + name + "\n"
         "Role: harvester\n"
         "Number, or Enter alone to keep the role: ";
}

// No line end here either: at a console the user's own Enter supplies it, but a string stream
// echoes nothing. After "26" and "2" the output therefore reads this prompt with "Saved: ..."
// directly behind it.
const std::string kAgain = "Type a number from 1 to 25, or press Enter alone: ";
const std::string kKept = "The role was not changed.\n";

// Each case feeds one typed input to offerRole and checks four things: the answer returned, the
// full text of both streams, the role in the file and the role in the loaded script. A line that
// is not a number from 1 to 25 is asked for again until a good number, an empty line or the end of
// input settles it.
TEST(RoleDialogueTest, AnswersAsTyped) {
  struct Case {
    const char* name;
    std::string input;
    std::string afterQuestion;  // what `out` shows after the question
    std::string roleAfter;      // of the file on disk
  };
  // Choosing the role the script already has still counts as a save, unlike Enter alone. Blanks
  // around the number, a carriage return and one leading zero are accepted, while a sign, a second
  // number or a long run of zeros is refused even where the value would be in range. Inputs such
  // as "-1" hold a single line, so the second prompt meets the end of input and the role is kept.
  const Case cases[] = {
      {"a number", "23\n", "Saved: the role is now AI harvester.\n", "AI harvester"},
      {"the first", "1\n", "Saved: the role is now advanced tank.\n", "advanced tank"},
      {"the last", "25\n", "Saved: the role is now AI transporter.\n", "AI transporter"},
      {"a console line, with blanks", "  15 \r\n", "Saved: the role is now tank.\n", "tank"},
      {"a leading zero", "03\n", "Saved: the role is now builder.\n", "builder"},
      {"the role it has", "7\n", "Saved: the role is now harvester.\n", "harvester"},
      {"a number without a line end", "3", "Saved: the role is now builder.\n", "builder"},
      {"Enter alone", "\n", kKept, "harvester"},
      {"Enter alone at a console", "\r\n", kKept, "harvester"},
      {"end of input", "", kKept, "harvester"},
      {"Enter alone, then a number that no longer counts", "\n5\n", kKept, "harvester"},
      {"out of range, then a number", "26\n2\n", kAgain + "Saved: the role is now advanced tank, hold fire.\n",
       "advanced tank, hold fire"},
      {"zero, then Enter", "0\n\n", kAgain + kKept, "harvester"},
      {"negative", "-1\n", kAgain + kKept, "harvester"},
      {"a sign", "+4\n", kAgain + kKept, "harvester"},
      {"a role's name", "tank\n", kAgain + kKept, "harvester"},
      {"an option", "--settankid\n", kAgain + kKept, "harvester"},
      {"two numbers", "3 4\n", kAgain + kKept, "harvester"},
      {"a long number", "0000000000000000000007\n", kAgain + kKept, "harvester"},
      {"text, text, then a number", "yes\nq\n8\n", kAgain + kAgain + "Saved: the role is now helicopter.\n",
       "helicopter"},
  };
  // A new directory and a new harvester file for every case, so that a role saved by one case
  // cannot be the starting role of the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::TempDir dir;
    const std::string path = dir.file("unit.qcs");
    testing::writeFile(path, harvesterFile());
    CompiledScript script(path);
    std::istringstream in(c.input);
    std::ostringstream out;
    std::ostringstream err;

    // The expected answer is derived from the expected text: a case that ends in "Saved:" must
    // return Saved, and the others must return Kept. Neither kAgain nor kKept contains that word
    // with its colon.
    const bool saved = c.afterQuestion.find("Saved:") != std::string::npos;
    EXPECT_EQ(offerRole(script, in, out, err), saved ? RoleAnswer::Saved : RoleAnswer::Kept);
    EXPECT_EQ(out.str(), harvesterQuestion() + c.afterQuestion);
    EXPECT_EQ(err.str(), "");
    // Loading the path again reads what reached the disk, which the object already in memory could
    // not prove.
    EXPECT_EQ(scriptRole(CompiledScript(path)), c.roleAfter);
    // The script in memory holds what the file holds.
    EXPECT_EQ(scriptRole(script), c.roleAfter);
  }
}

// Two files start with the same bytes; one gets its role from the dialogue and the other from the
// command line. Comparing whole files, not just roles, shows that both ways write the same result.
// Number 22 in the list is "AI civil, empty", the role that --setaicivilemptyid sets.
TEST(RoleDialogueTest, SavesExactlyAsTheOptionDoes) {
  testing::TempDir dir;
  const std::string picked = dir.file("picked.qcs");
  const std::string optioned = dir.file("optioned.qcs");
  testing::writeFile(picked, harvesterFile());
  testing::writeFile(optioned, harvesterFile());

  CompiledScript script(picked);
  std::istringstream in("22\n");
  std::ostringstream out;
  std::ostringstream err;
  // An assertion, because comparing the two files means little if the dialogue saved nothing.
  ASSERT_EQ(offerRole(script, in, out, err), RoleAnswer::Saved);
  // The 22nd setting option, through the command line.
  std::ostringstream optionOut;
  std::ostringstream optionErr;
  EXPECT_EQ(runCli({optioned, "--setaicivilemptyid"}, optionOut, optionErr), 0);
  EXPECT_EQ(testing::readFile(picked), testing::readFile(optioned));
}

// A valid number is typed, but the file is read-only by then. The answer has to be NotSaved, which
// differs from Kept: the user did choose a role.
TEST(RoleDialogueTest, ASaveThatFailsGivesTheOptionsErrorLine) {
  testing::TempDir dir;
  const std::string path = dir.file("unit.qcs");
  testing::writeFile(path, harvesterFile());
  CompiledScript script(path);
  setWritable(path, false);
  std::istringstream in("15\n");
  std::ostringstream out;
  std::ostringstream err;

  EXPECT_EQ(offerRole(script, in, out, err), RoleAnswer::NotSaved);
  // Standard output stops at the question, with neither "Saved:" nor kKept after it; the failure
  // is told on the error stream alone.
  EXPECT_EQ(out.str(), harvesterQuestion());
  EXPECT_EQ(err.str(), "error: " + path + ": cannot save: file is read-only\n"
                       "To save it, untick \"Read-only\" in the file's Properties and drop it here again.\n");
  // Windows' DeleteFile refuses a read-only file, so the file is made writable again before the
  // temporary directory goes out of scope.
  setWritable(path, true);
  // The failed save must leave the old bytes in place, not a shortened or half-written file.
  EXPECT_EQ(testing::readFile(path), harvesterFile());
}

TEST(RoleDialogueTest, ASaveLongerThanTheDelaySaysItIsWorking) {
  using namespace std::chrono_literals;
  struct Case {
    const char* name;
    std::chrono::milliseconds delay;
    std::string progress;
  };
  // The size is rounded up to whole kilobytes, so this small file shows as 1 KB. The progress line
  // ends itself, which puts "Saved:" on a line of its own. With a delay of one hour the save is
  // over long before the line is due, and the output is the same as without progress.
  const Case cases[] = {
      // A delay of zero says so before the save, whatever it takes.
      {"no delay", 0ms, "Saving \u2026 1 KB\n"},
      {"a save quicker than the delay", 1h, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::TempDir dir;
    const std::string path = dir.file("unit.qcs");
    testing::writeFile(path, harvesterFile());
    CompiledScript script(path);
    std::istringstream in("15\n");
    std::ostringstream out;
    std::ostringstream err;
    DialogueConsole console;
    console.progressDelay = c.delay;
    // No dot however slow the machine: the dots are SaveProgress's own tests'.
    console.progressTick = 1h;

    EXPECT_EQ(offerRole(script, in, out, err, console), RoleAnswer::Saved);
    EXPECT_EQ(out.str(), harvesterQuestion() + c.progress + "Saved: the role is now tank.\n");
    EXPECT_EQ(err.str(), "");
  }
}

// The file is a sound compressed stream whose content stops after the header. Its identity is that
// of a known role, so the offer is withheld because of the incomplete load and not because the
// role is unknown.
TEST(RoleDialogueTest, NothingIsOfferedForAScriptThatDidNotLoadWhole) {
  testing::TempDir dir;
  const std::string path = dir.file("header-only.qcs");
  testing::HeaderFields header;
  header.id = std::string(testing::knownRole("harvester").bytes);
  const std::string headerOnly = testing::compressed(testing::headerContent(header));
  testing::writeFile(path, headerOnly);
  CompiledScript script(path);
  // A good answer is waiting in the input, so a question asked by mistake would be answered
  // instead of ending at once.
  std::istringstream in("15\n");
  std::ostringstream out;
  std::ostringstream err;

  EXPECT_EQ(offerRole(script, in, out, err), RoleAnswer::NotOffered);
  EXPECT_EQ(out.str(), "");
  EXPECT_EQ(err.str(), "");
  EXPECT_EQ(testing::readFile(path), headerOnly);
}

TEST(DroppedFilesTest, WhichArgumentsAreDroppedFiles) {
  testing::TempDir dir;
  const std::string a = dir.file("a.qcs");
  const std::string b = dir.file("b.qcs");
  testing::writeFile(a, harvesterFile());
  testing::writeFile(b, harvesterFile());
  struct Case {
    const char* name;
    std::vector<std::string> args;
    bool dropped;
  };
  // A single argument counts as dropped even if nothing exists at that path. With two or more,
  // each must name an existing file or folder, so one option or one missing path among them makes
  // the whole command line an ordinary one.
  const Case cases[] = {
      {"nothing, as on a double-click", {}, false},
      {"one file", {a}, true},
      {"one path that names nothing", {dir.file("gone.qcs")}, true},
      {"two files", {a, b}, true},
      {"a folder and a file", {dir.path().string(), a}, true},
      {"a file and an option", {a, "--settankid"}, false},
      {"a file and a path that names nothing", {a, dir.file("gone.qcs")}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(areDroppedFiles(c.args), c.dropped);
  }
}

TEST(DroppedFilesTest, EachFileIsReportedAndOfferedInTurn) {
  testing::TempDir dir;
  const std::string first = dir.file("first.qcs");
  const std::string damaged = dir.file("damaged.qcs");
  const std::string last = dir.file("last.qcs");
  testing::writeFile(first, harvesterFile());
  testing::writeFile(damaged, "not a script");
  testing::writeFile(last, harvesterFile());
  // The first answer is for the first file only; the damaged one asks nothing.
  std::istringstream in("23\n\n");
  std::ostringstream out;
  std::ostringstream err;

  // The status is 0 although one file is no script: that gives a warning, while a save that fails
  // gives 1, as the next test shows.
  EXPECT_EQ(runDroppedFiles({first, damaged, last}, in, out, err), 0);
  EXPECT_EQ(scriptRole(CompiledScript(first)), "AI harvester");
  EXPECT_EQ(testing::readFile(damaged), "not a script");
  EXPECT_EQ(scriptRole(CompiledScript(last)), "harvester");
  EXPECT_EQ(err.str(),
            "warning: " + damaged + ": this is not a compiled QuorlC script (no zlib stream at the start of the file)\n");

  const std::string text = out.str();
  // The report gives the full path, whereas the question and the closing summary give the file
  // name alone.
  const std::size_t firstReport = text.find("File:       " + first + "\n");
  const std::size_t firstSaved = text.find("Saved: the role is now AI harvester.\n");
  // The plain sentence comes first, then the report as the path alone gives it.
  const std::size_t damagedReport =
      text.find("\n\nThis is not a compiled QuorlC script.\nQuorlC\n~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~\nFile:       " +
                damaged + "\n");
  const std::size_t lastReport = text.find("\n\nQuorlC\n~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~\nFile:       " + last + "\n");
  // These must be assertions: npos is the largest std::size_t, so a missing text could still pass
  // as the later one in the order checks below.
  ASSERT_NE(firstReport, std::string::npos);
  ASSERT_NE(firstSaved, std::string::npos);
  ASSERT_NE(damagedReport, std::string::npos);
  ASSERT_NE(lastReport, std::string::npos);
  EXPECT_LT(firstReport, firstSaved);
  EXPECT_LT(firstSaved, damagedReport);
  EXPECT_LT(damagedReport, lastReport);
  // The summary comes after the last answer, in the order the files were given. Names are padded
  // to the longest, "damaged.qcs", plus two blanks, so each outcome starts in the same column.
  EXPECT_TRUE(text.ends_with(harvesterQuestion("last.qcs") + kKept +
                             "\nWhat happened to each file:\n"
                             "  first.qcs    now AI harvester\n"
                             "  damaged.qcs  not a compiled QuorlC script\n"
                             "  last.qcs     not changed\n"))
      << text;
}

TEST(DroppedFilesTest, AFailedSaveMakesTheStatusOne) {
  testing::TempDir dir;
  const std::string path = dir.file("unit.qcs");
  testing::writeFile(path, harvesterFile());
  setWritable(path, false);
  std::istringstream in("15\n");
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(runDroppedFiles({path}, in, out, err), 1);
  setWritable(path, true);
}

}  // namespace
}  // namespace quorlc
