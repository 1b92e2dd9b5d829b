// How the C interface fails: arguments it refuses, scripts that did not load
// whole, and exceptions of the library turned into status codes, each with
// its message on the calling thread.

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <thread>

#include "c_handles.h"
#include "capi/guarded_call.h"
#include "cli/cli_run.h"
#include "support/script_fixture.h"

namespace quorlc {
namespace {

using namespace std::string_literals;
using testing::openScript;
using testing::openScriptBytes;

// QUORLC_SOURCE_DIR has to expand to a string literal, since it is joined to the rest of the path
// at compile time. The tests below compare the handle with this sample's identity to see that a
// refused call changed nothing.
const std::string kTank = QUORLC_SOURCE_DIR "/samples/tank.qcs";

// Copies `text` into a std::string, so it must not be null. An empty `part` would match whatever
// the text is.
bool mentions(const char* text, const std::string& part) { return std::string(text).find(part) != std::string::npos; }

TEST(CInterfaceErrorsTest, NullArgumentsAreRefused) {
  // A good handle, so that a row passing `script.get()` can be refused only for its other
  // arguments.
  const auto script = openScript(kTank);
  quorlc_script* opened = nullptr;
  char* text = nullptr;
  void* bytes = nullptr;
  size_t size = 0;

  struct Case {
    const char* name;
    std::function<quorlc_status()> call;
  };
  // The lambdas hold the locals above by reference and run in the loop below. The row with null
  // bytes passes a size of 1, so the call is told of a byte it cannot read.
  const Case cases[] = {
      {"quorlc_open", [&] { return quorlc_open(nullptr, &opened); }},
      {"quorlc_open", [&] { return quorlc_open(kTank.c_str(), nullptr); }},
      {"quorlc_open_bytes", [&] { return quorlc_open_bytes(nullptr, "", 0, &opened); }},
      {"quorlc_open_bytes", [&] { return quorlc_open_bytes("x", nullptr, 1, &opened); }},
      {"quorlc_open_bytes", [&] { return quorlc_open_bytes("x", "", 0, nullptr); }},
      {"quorlc_set_known_id", [&] { return quorlc_set_known_id(nullptr, "--settankid"); }},
      {"quorlc_set_known_id", [&] { return quorlc_set_known_id(script.get(), nullptr); }},
      {"quorlc_save", [&] { return quorlc_save(nullptr, nullptr, 0); }},
      {"quorlc_save_bytes", [&] { return quorlc_save_bytes(nullptr, 0, &bytes, &size); }},
      {"quorlc_save_bytes", [&] { return quorlc_save_bytes(script.get(), 0, nullptr, &size); }},
      {"quorlc_save_bytes", [&] { return quorlc_save_bytes(script.get(), 0, &bytes, nullptr); }},
      {"quorlc_report", [&] { return quorlc_report(nullptr, &text, &size); }},
      {"quorlc_report", [&] { return quorlc_report(script.get(), nullptr, &size); }},
      {"quorlc_listing", [&] { return quorlc_listing(nullptr, &text, &size); }},
      {"quorlc_listing", [&] { return quorlc_listing(script.get(), nullptr, &size); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.call(), QUORLC_ERROR_ARGUMENT);
    // The message is read right after the call it belongs to, because the next call of the library
    // may replace it.
    EXPECT_TRUE(mentions(quorlc_last_error(), c.name)) << quorlc_last_error();
  }
  // The script is as it was.
  EXPECT_STREQ(quorlc_id_hex(script.get()), "eaeaeaea512151210000000000000000");
}

TEST(CInterfaceErrorsTest, ResultsAreEmptiedWhenACallFails) {
  // `kept` owns the handle and `opened` merely points at it. When the failing call sets `opened`
  // to null, the script is still closed through `kept`.
  const auto kept = openScript(kTank);
  quorlc_script* opened = kept.get();
  EXPECT_EQ(quorlc_open(nullptr, &opened), QUORLC_ERROR_ARGUMENT);
  EXPECT_EQ(opened, nullptr);

  // The address of a local serves as a marker that is not null, and 7 as a size that is not 0, so
  // the checks below pass only if the call wrote to both. Nothing here came from the library, so
  // nothing is to be freed.
  void* bytes = &opened;
  size_t size = 7;
  EXPECT_EQ(quorlc_save_bytes(nullptr, 0, &bytes, &size), QUORLC_ERROR_ARGUMENT);
  EXPECT_EQ(bytes, nullptr);
  EXPECT_EQ(size, 0u);

  // A writable array, because a `char*` in C++ cannot point at a string literal.
  char leftOver[] = "left over";
  char* text = leftOver;
  size = 7;
  EXPECT_EQ(quorlc_report(nullptr, &text, &size), QUORLC_ERROR_ARGUMENT);
  EXPECT_EQ(text, nullptr);
  EXPECT_EQ(size, 0u);
}

TEST(CInterfaceErrorsTest, ANullHandleReadsAsEmpty) {
  // Starts at 7 so that the 0 expected below must have been written by the call. The calls after
  // the first pass null instead, as the length is optional.
  size_t length = 7;
  EXPECT_STREQ(quorlc_name(nullptr, &length), "");
  EXPECT_EQ(length, 0u);
  EXPECT_STREQ(quorlc_path(nullptr, nullptr), "");
  EXPECT_STREQ(quorlc_type_name(nullptr, nullptr), "");
  EXPECT_STREQ(quorlc_load_failure(nullptr, nullptr), "");
  EXPECT_STREQ(quorlc_id_text(nullptr), "");
  EXPECT_STREQ(quorlc_id_hex(nullptr), "");
  EXPECT_EQ(quorlc_load_state_of(nullptr), QUORLC_NOT_LOADED);
  EXPECT_EQ(quorlc_magic_flags(nullptr), 0u);
  EXPECT_EQ(quorlc_type(nullptr), 0u);
  unsigned char id[16] = {};
  EXPECT_EQ(quorlc_id(nullptr, id), 0);
  // No result to compare: both calls pass by returning normally. Code that releases on every path
  // relies on this.
  quorlc_close(nullptr);
  quorlc_free(nullptr);
}

TEST(CInterfaceErrorsTest, UnknownOptionsAndFlagsAreRefused) {
  const auto script = openScript(kTank);
  // Wrong case, a trailing space, a name outside the table and no name at all: an option has to
  // match exactly.
  for (const char* option : {"--SETTANKID", "--settankid ", "--id", ""}) {
    SCOPED_TRACE(option);
    EXPECT_EQ(quorlc_set_known_id(script.get(), option), QUORLC_ERROR_ARGUMENT);
    // The quotes around the option make the trailing space count, and keep the check meaningful
    // for the empty option, where it looks for two quotes in a row. The `s` suffix makes the first
    // operand a std::string, as two literals cannot be added.
    EXPECT_TRUE(mentions(quorlc_last_error(), "\""s + option + "\"")) << quorlc_last_error();
  }
  void* bytes = nullptr;
  size_t size = 0;
  // A null path means the file the script was opened from, here the sample itself, so the unknown
  // flag has to be refused before anything is written.
  EXPECT_EQ(quorlc_save(script.get(), nullptr, 2), QUORLC_ERROR_ARGUMENT);
  EXPECT_EQ(quorlc_save_bytes(script.get(), 4, &bytes, &size), QUORLC_ERROR_ARGUMENT);
  EXPECT_STREQ(quorlc_id_hex(script.get()), "eaeaeaea512151210000000000000000");
}

TEST(CInterfaceErrorsTest, AScriptThatDidNotLoadWholeIsNeitherChangedNorSaved) {
  const std::string tank = testing::readFile(kTank);
  // One wrong field in an otherwise default body, so the header can be read and the body is what
  // gets rejected.
  testing::BodyFields badMagic;
  badMagic.magic = 0;
  struct Case {
    const char* name;
    std::string file;
    quorlc_load_state state;
    quorlc_status savedAsRead;  // what QUORLC_SAVE_AS_READ gives
    quorlc_cause cause;         // of the load and of every refusal
    const char* code;
  };
  // One row for each way a load can stop short: no header, a header without its whole body, and a
  // body that is there but refused. The last two can still be written back as read.
  const Case cases[] = {
      // No identity to write, even as read.
      {"not a script", "not a script", QUORLC_NOT_LOADED, QUORLC_ERROR_SAVE, QUORLC_CAUSE_NOT_A_SCRIPT,
       "QUORLC_NOT_A_SCRIPT"},
      {"cut by 3 bytes", tank.substr(0, tank.size() - 3), QUORLC_HEADER_ONLY, QUORLC_OK, QUORLC_CAUSE_NO_BODY,
       "QUORLC_NO_BODY"},
      {"body with a wrong magic", testing::scriptFile({}, badMagic), QUORLC_BODY_REJECTED, QUORLC_OK,
       QUORLC_CAUSE_BODY_DAMAGED, "QUORLC_BODY_DAMAGED"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new folder for each row, since the row ends by saving over its file. Declared before the
    // handle, it is destroyed after the handle is closed.
    const testing::TempDir dir;
    const std::string path = dir.file("partial.qcs");
    testing::writeFile(path, c.file);
    const auto script = openScript(path);
    // A wrong state ends the whole test, not just this row, as the expectations below depend on
    // it.
    ASSERT_EQ(quorlc_load_state_of(script.get()), c.state);
    EXPECT_EQ(quorlc_load_cause(script.get()), c.cause);
    // Copied into a string, so the comparison after the refusal is with the old digits and not
    // with the same buffer read twice.
    const std::string hexBefore = quorlc_id_hex(script.get());

    // The tool's refusal and the C interface's, each with the load's reason.
    const std::string refusal = path + ": not a complete compiled script; identity not changed";
    // Read first: a getter empties the last error.
    const std::string reason = quorlc_load_failure(script.get(), nullptr);
    EXPECT_EQ(quorlc_set_known_id(script.get(), "--setharvesterid"), QUORLC_ERROR_REFUSED);
    EXPECT_EQ(quorlc_last_error(), refusal + ": " + reason);
    EXPECT_EQ(quorlc_last_cause(), c.cause);
    EXPECT_STREQ(quorlc_cause_code(quorlc_last_cause()), c.code);
    // The command line opens the file by itself and shares no handle with this test. Its message
    // must be the same text with "error: " in front and a line break at the end.
    const std::string cliError = testing::runCliInProcess({path, "--setharvesterid"}).err;
    EXPECT_NE(cliError.find("error: " + refusal + ": " + reason + "\n"), std::string::npos) << cliError;
    EXPECT_EQ(quorlc_id_hex(script.get()), hexBefore);

    EXPECT_EQ(quorlc_save(script.get(), nullptr, 0), QUORLC_ERROR_REFUSED);
    EXPECT_TRUE(mentions(quorlc_last_error(), path + ": not a complete compiled script")) << quorlc_last_error();
    EXPECT_EQ(quorlc_last_cause(), c.cause);
    // Covers both attempts so far: neither the command line nor the save may have touched the
    // file.
    EXPECT_EQ(testing::readFile(path), c.file);
    size_t size = 7;
    void* bytes = &size;
    EXPECT_EQ(quorlc_save_bytes(script.get(), 0, &bytes, &size), QUORLC_ERROR_REFUSED);
    EXPECT_EQ(bytes, nullptr);
    EXPECT_EQ(quorlc_last_cause(), c.cause);

    // The same handle that was just refused is used again, so a refusal must not stop a later call
    // that is allowed.
    EXPECT_EQ(quorlc_save_bytes(script.get(), QUORLC_SAVE_AS_READ, &bytes, &size), c.savedAsRead);
    // A success clears the cause left by the refusal above. In the first row this save fails too,
    // and the cause is again that of the load.
    EXPECT_EQ(quorlc_last_cause(), c.savedAsRead == QUORLC_OK ? QUORLC_CAUSE_NONE : c.cause);
    // In the first row the save failed and `bytes` is null, which quorlc_free accepts.
    quorlc_free(bytes);
    // Comes last because, where it succeeds, it writes to the file compared above.
    EXPECT_EQ(quorlc_save(script.get(), nullptr, QUORLC_SAVE_AS_READ), c.savedAsRead);
  }
}

TEST(CInterfaceErrorsTest, AMissingFileOpensAsNotLoaded) {
  const testing::TempDir dir;
  const std::string path = dir.file("missing.qcs");
  quorlc_script* script = nullptr;
  // Called directly because openScript drops the status, which matters here: a missing file is not
  // an error of the call, and the reason is kept on the handle.
  ASSERT_EQ(quorlc_open(path.c_str(), &script), QUORLC_OK);
  const testing::ScriptHandle handle(script);
  EXPECT_EQ(quorlc_load_state_of(script), QUORLC_NOT_LOADED);
  EXPECT_STREQ(quorlc_load_failure(script, nullptr), "no such file");
  EXPECT_STREQ(quorlc_id_text(script), "");
  unsigned char id[16] = {};
  EXPECT_EQ(quorlc_id(script, id), 0);
}

TEST(CInterfaceErrorsTest, TheLastErrorBelongsToItsThreadAndClearsOnSuccess) {
  const auto script = openScript(kTank);
  ASSERT_EQ(quorlc_set_known_id(script.get(), "--nosuchid"), QUORLC_ERROR_ARGUMENT);
  // A copy, since the text behind quorlc_last_error changes with later calls on this thread.
  const std::string mine = quorlc_last_error();
  EXPECT_FALSE(mine.empty());

  // "unset" tells a message that was read and found empty from a thread that did not get that far.
  std::string otherBefore = "unset";
  std::string otherAfter = "unset";
  std::thread other([&] {
    otherBefore = quorlc_last_error();
    quorlc_save(nullptr, nullptr, 0);
    otherAfter = quorlc_last_error();
  });
  // Both strings are written by the other thread, so they may be read only after the join.
  other.join();
  EXPECT_EQ(otherBefore, "");
  EXPECT_TRUE(mentions(otherAfter.c_str(), "quorlc_save"));
  // The failure on the other thread must not have replaced this thread's message.
  EXPECT_EQ(quorlc_last_error(), mine);

  ASSERT_EQ(quorlc_set_known_id(script.get(), "--settankid"), QUORLC_OK);
  EXPECT_STREQ(quorlc_last_error(), "");
}

TEST(CInterfaceErrorsTest, ExceptionsBecomeStatusCodes) {
  struct Case {
    const char* name;
    std::function<void()> fail;
    quorlc_status status;
    std::string message;
    quorlc_cause cause;
  };
  // std::bad_array_new_length derives from std::bad_alloc, so both give the same status and text.
  // The std::length_error passes on its own message, while the thrown int has none and gets a
  // fixed one.
  const Case cases[] = {
      {"out of memory", [] { throw std::bad_alloc(); }, QUORLC_ERROR_NO_MEMORY, "out of memory",
       QUORLC_CAUSE_NO_MEMORY},
      {"array too long", [] { throw std::bad_array_new_length(); }, QUORLC_ERROR_NO_MEMORY, "out of memory",
       QUORLC_CAUSE_NO_MEMORY},
      {"library exception", [] { throw std::length_error("name longer than 255 bytes"); }, QUORLC_ERROR_INTERNAL,
       "name longer than 255 bytes", QUORLC_CAUSE_INTERNAL},
      {"anything else", [] { throw 42; }, QUORLC_ERROR_INTERNAL, "unexpected failure", QUORLC_CAUSE_INTERNAL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The lambda returns QUORLC_OK only if nothing was thrown, so the expected status has to come
    // from guardedCall.
    const quorlc_status status = guardedCall([&] {
      c.fail();
      return QUORLC_OK;
    });
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(quorlc_last_error(), c.message);
    EXPECT_EQ(quorlc_last_cause(), c.cause);
  }
}

}  // namespace
}  // namespace quorlc
