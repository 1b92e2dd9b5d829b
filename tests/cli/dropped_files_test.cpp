// Files dropped on the program, driven through streams as a console user
// answers: each file's question reads its own answer, and the question fits
// the console window that Explorer opens.

#include "cli/dropped_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <quorlc/known_script_ids.h>

#include "cli/dialogue_fixture.h"
#include "cli/run_cli.h"
#include "support/script_fixture.h"

namespace quorlc {
namespace {

// Must match the program's prompt to the byte: the tests count questions by it and cut the output
// where it ends. It has no line break, so on a screen it is the last row.
constexpr std::string_view kPrompt = "Number, or Enter alone to keep the role: ";

// Counts without overlap, since each search resumes behind the last match: "aa" is found twice in
// "aaaa". `part` must not be empty, or the search would stay at the same place for ever.
std::size_t countOf(std::string_view text, std::string_view part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string_view::npos; at = text.find(part, at + part.size())) ++count;
  return count;
}

// Drops `files` on the program, answered in `turns` (TurnsBuffer).
struct DroppedRun {
  int status = -1;
  std::string out;
  std::string err;
};
// The callback below holds `typed` by reference, so the buffer, the stream and the console all
// live here until the run returns.
DroppedRun dropFiles(const std::vector<std::string>& files, const std::vector<std::string>& turns) {
  testing::TurnsBuffer typed(turns);
  // TurnsBuffer supplies no more text by itself, so the stream reports end of input when a turn is
  // used up, even if further turns are waiting.
  std::istream in(&typed);
  std::ostringstream out;
  std::ostringstream err;
  DialogueConsole console;
  console.resumeInput = [&typed](std::istream& stream) {
    // The end-of-file state stays on a stream until it is cleared. Without this, reads would go on
    // failing although the buffer had moved to its next turn.
    stream.clear();
    typed.resume();
  };
  DroppedRun run;
  run.status = runDroppedFiles(files, in, out, err, console);
  run.out = out.str();
  run.err = err.str();
  return run;
}

TEST(DroppedFilesTest, EachQuestionReadsItsOwnAnswer) {
  struct Case {
    const char* name;
    std::vector<std::string> turns;
    std::array<std::string_view, 3> roles;
    // Counts the files for which no role was chosen, not those whose role is the same afterwards.
    // In the one-turn case the blank line keeps b, while 7 picks for c the role it already has, so
    // the count is 1.
    std::size_t kept;
  };
  // A turn advances only on a resume, so an answer can be left unread. With x, 1 and 2, the end of
  // input after the refused x keeps a, and the resumed turn gives 1 to b. The question for c then
  // meets the end of that same turn and keeps the role; 2 is never reached.
  const Case cases[] = {
      {"end of input at the first", {"", "23\n", "\n"}, {"harvester", "AI harvester", "harvester"}, 2},
      {"end of input at each", {"", "", ""}, {"harvester", "harvester", "harvester"}, 3},
      {"end of input after a wrong answer", {"x\n", "1\n", "2\n"}, {"harvester", "advanced tank", "harvester"}, 2},
      {"a number ended by end of input", {"3", "", "25\n"}, {"builder", "harvester", "AI transporter"}, 1},
      {"one answer a line, in one turn", {"5\n\n7\n"}, {"civil", "harvester", "harvester"}, 1},
      {"no input at all", {}, {"harvester", "harvester", "harvester"}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::TempDir dir;
    const std::vector<std::string> files = {dir.file("a.qcs"), dir.file("b.qcs"), dir.file("c.qcs")};
    // All three start as harvesters, so another role afterwards can only come from an answer.
    for (const std::string& file : files) testing::writeFile(file, testing::harvesterFile());

    const DroppedRun run = dropFiles(files, c.turns);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    // Loads each file again from disk, which shows that the choice was saved and not merely
    // reported.
    for (std::size_t i = 0; i < files.size(); ++i) EXPECT_EQ(scriptRole(CompiledScript(files[i])), c.roles[i]) << i;
    // Every file was asked about, and the end of input counted for one file only.
    EXPECT_EQ(countOf(run.out, kPrompt), 3u);
    // The line breaks on both sides and the single space pick out the question's own line; the
    // report pads its "File:" line and gives the path.
    for (const char* name : {"a.qcs", "b.qcs", "c.qcs"})
      EXPECT_EQ(countOf(run.out, std::string("\nFile: ") + name + "\n"), 1u) << name;
    EXPECT_EQ(countOf(run.out, "The role was not changed.\n"), c.kept);
  }
}

// Sixteen bytes of 0x11 stand for an identity that matches no known role; the window test expects
// "unknown" for it.
std::string unknownRoleFile() {
  testing::HeaderFields header;
  header.id = std::string(16, '\x11');
  return testing::scriptFile(header, testing::BodyFields());
}

TEST(DroppedFilesTest, TheQuestionFitsAWindowOf80By25) {
  constexpr std::size_t kColumns = 80;
  constexpr std::size_t kRows = 25;
  struct Case {
    const char* name;
    std::string folder;  // under the test's folder
    std::string file;
    std::string role;
  };
  const Case cases[] = {
      {"a harvester", "", testing::harvesterFile(), "harvester"},
      // The widest role of each column, marked as the current one.
      {"the widest role", "", testing::scriptWithRole(testing::knownRole("advanced tank, hold fire")),
       "advanced tank, hold fire"},
      {"the widest role of the second column", "", testing::scriptWithRole(testing::knownRole("tank, hold position")),
       "tank, hold position"},
      {"an identity of no role", "", unknownRoleFile(), "unknown"},
      // The report's path wraps; the question names the file alone.
      {"a deep folder", std::string(120, 'd'), testing::harvesterFile(), "harvester"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::TempDir dir;
    const std::filesystem::path folder = dir.path() / c.folder;
    // With an empty `folder` this is the test's folder itself, which already exists; that is not
    // an error here.
    std::filesystem::create_directories(folder);
    const std::string first = (folder / "first.qcs").string();
    const std::string second = (folder / "second.qcs").string();
    // The first file's report and question fill the window beforehand, so the second question is
    // measured on a screen that has already scrolled.
    testing::writeFile(first, testing::harvesterFile());
    testing::writeFile(second, c.file);

    // The one blank line answers the first file. The second question meets the end of input, and
    // whatever is printed after its prompt is cut off below.
    const DroppedRun run = dropFiles({first, second}, {"\n"});
    // The screen while the second file's question waits for its answer.
    const std::string screen = run.out.substr(0, run.out.rfind(kPrompt) + kPrompt.size());
    std::vector<std::string> rows = testing::windowRows(screen, kColumns);
    // The erase below steps back 25 rows from the end, which is valid only if there are that many.
    ASSERT_GE(rows.size(), kRows);
    rows.erase(rows.begin(), rows.end() - kRows);

    EXPECT_EQ(rows[kRows - 1], kPrompt);
    EXPECT_EQ(rows[kRows - 2], "Role: " + c.role);
    EXPECT_EQ(rows[kRows - 3], "File: second.qcs");
    // The whole list is on the screen, each role on the row it began on.
    const auto intro = std::find(rows.begin(), rows.end(),
                                 "To give this script another role, type its number and press Enter:");
    // If the list were too long, this line would have scrolled out of the 25 rows kept and would
    // not be found. The loop below also needs a valid row to start behind.
    ASSERT_NE(intro, rows.end());
    const std::string list = [&] {
      std::string text;
      // Stops before the last three rows, which are the file, the role and the prompt. Joining
      // rows with line breaks means that a role wrapped at the window's edge is not found in the
      // list.
      for (auto row = intro + 1; row != rows.end() - 3; ++row) text += *row + "\n";
      return text;
    }();
    for (const KnownScriptId& entry : kKnownScriptIds) {
      // Roles without a setting option are not required to be in the list.
      if (entry.option) {
        EXPECT_NE(list.find("  " + std::string(entry.role)), std::string::npos) << entry.role;
      }
    }
    EXPECT_EQ(countOf(list, "  (now)"), c.role == "unknown" ? 0u : 1u);
  }
}

TEST(DroppedFilesTest, AFileThatDidNotLoadWholeIsNamedInAPlainSentenceFirst) {
  testing::TempDir dir;
  testing::BodyFields badMagic;
  // A zero magic value spoils the body alone, so the header still loads; the expected warning
  // prints it as 00000000.
  badMagic.magic = 0;
  struct Case {
    const char* name;
    std::string file;  // written unless empty
    std::string sentence;
    std::string warning;
  };
  const Case cases[] = {
      {"not a script", "not a script", "This is not a compiled QuorlC script.\n",
       "this is not a compiled QuorlC script (no zlib stream at the start of the file)"},
      {"no such file", "", "The tool could not read this file.\n", "no such file"},
      {"the header alone", testing::compressed(testing::headerContent({})),
       "No body was found after the script's header: the file is damaged or cut short. "
       "Only its header could be read.\n",
       "no body stream after the header"},
      {"a body of another kind", testing::scriptFile({}, badMagic),
       "The script's body is damaged or of another version: only its header could be read.\n",
       "the body's magic value is 00000000, expected 004f4351"},
      {"a script", testing::harvesterFile(), "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.file(std::string(c.name) + ".qcs");
    if (!c.file.empty()) testing::writeFile(path, c.file);
    std::ostringstream report;
    std::ostringstream reportErr;
    // Run before the drop, on the same untouched file, to give the text that the drop has to
    // repeat.
    runCli({path}, report, reportErr);

    const DroppedRun run = dropFiles({path}, {"\n"});
    // The sentence, then the warning and the report exactly as the path alone gives them.
    EXPECT_EQ(run.out.substr(0, c.sentence.size() + report.str().size()), c.sentence + report.str());
    EXPECT_EQ(run.err, reportErr.str());
    // The line above only shows that both runs agree; this one fixes the wording itself.
    EXPECT_EQ(run.err, c.warning.empty() ? "" : "warning: " + path + ": " + c.warning + "\n");
  }
  // A folder cannot be read as a file.
  const DroppedRun folder = dropFiles({dir.path().string()}, {});
  EXPECT_TRUE(folder.out.starts_with("The tool could not read this file.\nQuorlC\n")) << folder.out;
  EXPECT_EQ(folder.err, "warning: " + dir.path().string() + ": is a folder\n");
}

// After the last of several files, whose reports have scrolled away, the
// window ends with one line per file: its name and what became of it.
TEST(DroppedFilesTest, ASummaryAfterTheLastOfSeveralFiles) {
  const std::string headerOnly = testing::compressed(testing::headerContent({}));
  struct File {
    std::string name;
    std::string bytes;  // none: no file
    bool readOnly;
  };
  struct Case {
    const char* name;
    std::vector<File> files;
    std::vector<std::string> turns;
    std::string summary;  // what ends the window
    // A file that is no script leaves this at 0, as notes.txt does; it is 1 in the case where a
    // chosen role could not be saved.
    int status;
  };
  // Results start two spaces after the longest name: picked.qcs has 10 characters, so first.qcs
  // with 9 gets three spaces. The column is capped, as the long name shows: b.qcs takes 5
  // characters and 29 spaces, 34 in all, while the name of 44 runs past that. Answers go only to
  // files that are asked about, so the single 15 reaches locked.qcs.
  const Case cases[] = {
      {"a role chosen, one kept, and no script",
       {{"first.qcs", testing::harvesterFile(), false},
        {"picked.qcs", testing::harvesterFile(), false},
        {"notes.txt", "not a script", false}},
       {"\n23\n"},
       "\nWhat happened to each file:\n"
       "  first.qcs   not changed\n"
       "  picked.qcs  now AI harvester\n"
       "  notes.txt   not a compiled QuorlC script\n",
       0},
      {"the ways a file can fail",
       {{"gone.qcs", "", false}, {"cut.qcs", headerOnly, false}, {"locked.qcs", testing::harvesterFile(), true}},
       {"15\n"},
       "\nWhat happened to each file:\n"
       "  gone.qcs    could not be read\n"
       "  cut.qcs     damaged: not changed\n"
       "  locked.qcs  not saved: see the error above\n",
       1},
      // A long name keeps the others' column from being pushed to the edge.
      {"a long name",
       {{std::string(40, 'n') + ".qcs", testing::harvesterFile(), false}, {"b.qcs", testing::harvesterFile(), false}},
       {"\n\n"},
       "\nWhat happened to each file:\n"
       "  " + std::string(40, 'n') + ".qcs  not changed\n"
       "  b.qcs" + std::string(29, ' ') + "not changed\n",
       0},
      // One file's result is still on the screen.
      {"one file", {{"first.qcs", testing::harvesterFile(), false}}, {"\n"}, "The role was not changed.\n", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::TempDir dir;
    std::vector<std::string> paths;
    for (const File& file : c.files) {
      paths.push_back(dir.file(file.name));
      if (!file.bytes.empty()) testing::writeFile(paths.back(), file.bytes);
      // Only after the bytes are written, since the write itself needs the permission.
      if (file.readOnly) testing::setWritable(paths.back(), false);
    }
    const DroppedRun run = dropFiles(paths, c.turns);
    // A failure prints at most the last 400 characters; the minimum keeps the unsigned subtraction
    // from wrapping when the output is shorter.
    EXPECT_TRUE(run.out.ends_with(c.summary)) << run.out.substr(run.out.size() - std::min(run.out.size(), std::size_t{400}));
    EXPECT_EQ(countOf(run.out, "What happened to each file:"), c.files.size() > 1 ? 1u : 0u);
    EXPECT_EQ(run.status, c.status);
    // Gives the right to write back before `dir` cleans up. The check for existence skips
    // gone.qcs, because changing the permissions of a missing file throws.
    for (const std::string& path : paths)
      if (std::filesystem::exists(path)) testing::setWritable(path, true);
  }
}

TEST(DroppedFilesTest, AWindowOfItsOwn) {
  testing::TempDir dir;
  const std::string path = dir.file("unit.qcs");
  testing::writeFile(path, testing::harvesterFile());
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string out;  // its start
  };
  // The first line of output tells which way the arguments were taken: no arguments, a command
  // line whose option prints the role, or a drop that begins with the report.
  const Case cases[] = {
      // A double-click: the window says how to drop a script, not how to type options.
      {"no file", {}, "nothing to do\n"},
      {"a file and an option, as typed in the Run box", {path, "--role"}, "harvester\n"},
      {"a dropped file", {path}, "QuorlC\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One Enter is all the input there is, so each case has to finish on that.
    std::istringstream in("\n");
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(runInOwnWindow(c.args, in, out, err, DialogueConsole()), 0);
    EXPECT_TRUE(out.str().starts_with(c.out)) << out.str();
    EXPECT_EQ(err.str(), "");
  }
}

}  // namespace
}  // namespace quorlc
