// What a caller of the C interface is told: every message one line of valid
// UTF-8, whatever bytes the caller's texts and paths hold; when the last
// error is emptied; and the calls whose meaning a caller could mistake.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "c_handles.h"
#include "capi/one_line_text.h"
#include "support/script_fixture.h"

namespace quorlc {
namespace {

using namespace std::string_literals;
using testing::openScript;
using testing::openScriptBytes;

const std::string kTank = QUORLC_SOURCE_DIR "/samples/tank.qcs";

// A message passes when it is a fixed point of the escaping: no control
// character, no line separator, nothing that is not UTF-8.
void expectOneLine(const std::string& message) {
  // An empty string would pass the comparison below, so a call that fails without a message needs
  // its own check.
  EXPECT_FALSE(message.empty());
  EXPECT_EQ(oneLineText(message), message);
}

TEST(CMessagesTest, EveryMessageIsOneLineOfUtf8) {
  const testing::TempDir dir;
  const auto script = openScript(kTank);
  // The folder is never created, so the save into it has to fail. Its name holds a newline and the
  // byte 0xFF, and the file name adds a carriage return and 0xC0, so both kinds of escape reach
  // one message.
  const std::string missingFolder = dir.file("no\nsuch\xff folder");
  const std::string badPath = missingFolder + "/tank\r\xc0.qcs";
  // The first 40 bytes of the sample still give a handle, but not a complete script, so a save is
  // refused and the message has to quote the path recorded here, newline and 0xFE included.
  const auto partial = openScriptBytes("cut\n\xfe.qcs", testing::readFile(kTank).substr(0, 40));
  struct Case {
    const char* name;
    std::function<quorlc_status()> call;
    std::string expected;  // the message, or a part of it where the system words the rest
  };
  const Case cases[] = {
      {"a forged second line in an option",
       [&] { return quorlc_set_known_id(script.get(), "--settankid\nerror: forged second line"); },
       "unknown identity option \"--settankid\\nerror: forged second line\""},
      {"bytes that are not UTF-8 in a role", [&] { return quorlc_set_role(script.get(), "AI \xff\xfe harvester"); },
       "unknown role \"AI \\xff\\xfe harvester\""},
      {"a newline and bytes that are not UTF-8 in a saved path",
       [&] { return quorlc_save(script.get(), badPath.c_str(), 0); },
       oneLineText(badPath) + ": cannot save: "},
      {"a recorded path in a refusal", [&] { return quorlc_save(partial.get(), "x.qcs", 0); },
       "cut\\n\\xfe.qcs: not a complete compiled script"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NE(c.call(), QUORLC_OK);
    const std::string message = quorlc_last_error();
    expectOneLine(message);
    // A failed save ends its message in the system's own words, which differ between platforms, so
    // the expected text is searched for and not compared whole.
    EXPECT_NE(message.find(c.expected), std::string::npos) << message;
  }
  EXPECT_FALSE(std::filesystem::exists(missingFolder));
}

TEST(CMessagesTest, EveryCallOnAScriptEmptiesTheLastErrorWhenItSucceeds) {
  const auto script = openScript(kTank);
  unsigned char id[16] = {};
  size_t length = 0;
  quorlc_uint32_t entry = 0;
  const char* role = nullptr;
  // The getters return different types; a function type returning void drops the results, since
  // only the effect on the last error counts.
  const std::function<void()> getters[] = {
      [&] { quorlc_load_state_of(script.get()); },
      [&] { quorlc_load_failure(script.get(), &length); },
      [&] { quorlc_path(script.get(), &length); },
      [&] { quorlc_magic_flags(script.get()); },
      [&] { quorlc_name(script.get(), &length); },
      [&] { quorlc_type(script.get()); },
      [&] { quorlc_type_name(script.get(), &length); },
      [&] { quorlc_id(script.get(), id); },
      [&] { quorlc_id_text(script.get()); },
      [&] { quorlc_id_hex(script.get()); },
      [&] { quorlc_known_id_count(); },
      [&] { quorlc_known_id_option(0); },
      [&] { quorlc_known_id(0, id, &role, nullptr); },
      [&] { quorlc_role_of_id(id); },
      [&] { quorlc_role(script.get(), &role, &length); },
      [&] { quorlc_global_memory_size(script.get()); },
      [&] { quorlc_read_only_memory(script.get(), &length); },
      [&] { quorlc_code(script.get(), &length); },
      [&] { quorlc_state_count(script.get()); },
      [&] { quorlc_state(script.get(), 0, &entry); },
      [&] { quorlc_command_count(script.get()); },
      [&] { quorlc_event_count(script.get()); },
      [&] { quorlc_function_ref_count(script.get()); },
      [&] { quorlc_name(nullptr, &length); },  // a NULL handle reads as empty, which is no failure
  };
  for (std::size_t i = 0; i < std::size(getters); ++i) {
    SCOPED_TRACE("getter " + std::to_string(i));
    // A fresh failure goes before each getter, because the getter before it has emptied the
    // message; without one the empty string checked below would prove nothing.
    ASSERT_EQ(quorlc_set_known_id(script.get(), "--nosuchid"), QUORLC_ERROR_ARGUMENT);
    getters[i]();
    EXPECT_STREQ(quorlc_last_error(), "");
  }

  // What releases memory or describes the library leaves it, so that it can
  // be called while a failure is reported.
  ASSERT_EQ(quorlc_set_known_id(script.get(), "--nosuchid"), QUORLC_ERROR_ARGUMENT);
  const std::string message = quorlc_last_error();
  quorlc_status_text(QUORLC_ERROR_ARGUMENT);
  quorlc_version();
  quorlc_version_number();
  quorlc_free(nullptr);
  quorlc_close(nullptr);
  EXPECT_EQ(quorlc_last_error(), message);
}

TEST(CMessagesTest, ASaveNeedsAFileToWriteTo) {
  const testing::TempDir dir;
  // Nothing is written at this path; it is only the name given along with the bytes, so the folder
  // stays empty unless a save wrongly writes there.
  const std::string recorded = dir.file("recorded.qcs");
  const auto fromBytes = openScriptBytes(recorded, testing::readFile(kTank));
  const auto fromFile = openScript(kTank);
  const auto fromNoPath = openScript("");
  struct Case {
    const char* name;
    const quorlc_script* script;
    const char* path;
    const char* message;
  };
  // A NULL path stands for the file the script was opened from. Bytes have no such file, even with
  // a path recorded, while a script opened from "" falls back to that empty path and gets the
  // empty-path message.
  const Case cases[] = {
      {"no path for a script opened from bytes", fromBytes.get(), nullptr,
       "quorlc_save: path is NULL, and the script was opened from bytes, not from a file"},
      {"an empty path", fromFile.get(), "", "quorlc_save: path is empty"},
      {"an empty path for a script opened from bytes", fromBytes.get(), "", "quorlc_save: path is empty"},
      {"no path for a script opened from the empty path", fromNoPath.get(), nullptr, "quorlc_save: path is empty"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(quorlc_save(c.script, c.path, 0), QUORLC_ERROR_ARGUMENT);
    EXPECT_STREQ(quorlc_last_error(), c.message);
  }
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST(CMessagesTest, AskingForTheIdentityWithoutRoomOnlyAnswersWhetherThereIsOne) {
  const auto withId = openScript(kTank);
  const auto withoutId = openScriptBytes("empty.qcs", "");
  // With NULL for the buffer only the return value is left to answer: 1 for a script with an
  // identity, 0 for one without, and 0 for a NULL handle too.
  EXPECT_EQ(quorlc_id(withId.get(), nullptr), 1);
  EXPECT_EQ(quorlc_id(withoutId.get(), nullptr), 0);
  EXPECT_EQ(quorlc_id(nullptr, nullptr), 0);
}

}  // namespace
}  // namespace quorlc
