// The library's own causes through the C interface: why a call was refused,
// and the texts and codes of every cause. (Why a load stopped short:
// c_interface_errors_test.cpp; file errors: c_file_errors_test.cpp.)

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "c_handles.h"
#include "support/script_fixture.h"

namespace quorlc {
namespace {

using namespace std::string_literals;
using testing::openScriptBytes;

const std::string kTank = QUORLC_SOURCE_DIR "/samples/tank.qcs";

TEST(CCausesTest, EachRefusedCallHasItsCauseAndASuccessClearsIt) {
  const auto script = openScriptBytes("tank.qcs", testing::readFile(kTank));
  testing::BodyFields cutBody;
  cutBody.code = "\x55\x89\xE5\xB8\x01\x00"s;  // mov eax, imm32 without its last two bytes
  const auto cut = openScriptBytes("cut.qcs", testing::scriptFile({}, cutBody));
  const std::string longName(256, 'n');
  char* text = nullptr;
  size_t length = 0;
  struct Case {
    const char* name;
    std::function<quorlc_status()> call;
    quorlc_status status;
    quorlc_cause cause;
  };
  const Case cases[] = {
      {"unknown role", [&] { return quorlc_set_role(script.get(), "AI harvestr"); }, QUORLC_ERROR_ARGUMENT,
       QUORLC_CAUSE_UNKNOWN_ROLE},
      {"unknown option", [&] { return quorlc_set_known_id(script.get(), "--settnkid"); }, QUORLC_ERROR_ARGUMENT,
       QUORLC_CAUSE_UNKNOWN_ROLE},
      {"name too long", [&] { return quorlc_set_name(script.get(), longName.data(), longName.size()); },
       QUORLC_ERROR_ARGUMENT, QUORLC_CAUSE_SCRIPT_NAME_TOO_LONG},
      {"listing cut", [&] { return quorlc_listing(cut.get(), &text, &length); }, QUORLC_ERROR_LISTING,
       QUORLC_CAUSE_CODE_CUT},
      {"NULL argument", [&] { return quorlc_set_role(nullptr, "AI harvester"); }, QUORLC_ERROR_ARGUMENT,
       QUORLC_CAUSE_ARGUMENT},
      {"index past the end", [&] { return quorlc_known_id(1000, nullptr, nullptr, nullptr); }, QUORLC_ERROR_ARGUMENT,
       QUORLC_CAUSE_ARGUMENT},
      {"stopped by the write function",
       [&] {
         return quorlc_listing_stream(script.get(), [](void*, const char*, size_t) { return 1; }, nullptr);
       },
       QUORLC_ERROR_STOPPED, QUORLC_CAUSE_STOPPED},
  };
  // A script that loaded whole has no load cause, nor has a missing handle.
  EXPECT_EQ(quorlc_load_cause(script.get()), QUORLC_CAUSE_NONE);
  EXPECT_EQ(quorlc_load_cause(nullptr), QUORLC_CAUSE_NONE);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.call(), c.status);
    EXPECT_EQ(quorlc_last_cause(), c.cause);
    quorlc_free(text);
    text = nullptr;
    // A getter succeeds and empties the cause with the message.
    quorlc_name(script.get(), nullptr);
    EXPECT_EQ(quorlc_last_cause(), QUORLC_CAUSE_NONE);
  }
}

TEST(CCausesTest, EveryCauseHasItsTextAndCode) {
  struct Case {
    int value;
    const char* text;
    const char* code;
  };
  const Case cases[] = {
      {QUORLC_CAUSE_NONE, "no failure", ""},
      {QUORLC_CAUSE_NO_SUCH_FILE, "no such file", "ENOENT"},
      {QUORLC_CAUSE_IS_FOLDER, "is a folder", "EISDIR"},
      {QUORLC_CAUSE_NOT_A_REGULAR_FILE, "not a regular file", "QUORLC_NOT_A_REGULAR_FILE"},
      {QUORLC_CAUSE_NO_PERMISSION, "permission denied", "EACCES"},
      {QUORLC_CAUSE_READ_ONLY_FILE, "file is read-only", "EACCES"},
      {QUORLC_CAUSE_READ_ONLY_FILE_SYSTEM, "read-only file system", "EROFS"},
      {QUORLC_CAUSE_NO_SPACE, "no space left on the disk", "ENOSPC"},
      {QUORLC_CAUSE_IN_USE, "the file is open in another program; close it there and try again", "EBUSY"},
      {QUORLC_CAUSE_NAME_TOO_LONG, "file name too long", "ENAMETOOLONG"},
      {QUORLC_CAUSE_SYSTEM, "system error", "QUORLC_SYSTEM"},
      {QUORLC_CAUSE_NOT_A_SCRIPT, "not a compiled script", "QUORLC_NOT_A_SCRIPT"},
      {QUORLC_CAUSE_NO_BODY, "no body after the header", "QUORLC_NO_BODY"},
      {QUORLC_CAUSE_BODY_DAMAGED, "the body is damaged", "QUORLC_BODY_DAMAGED"},
      {QUORLC_CAUSE_UNKNOWN_ROLE, "unknown role", "QUORLC_UNKNOWN_ROLE"},
      {QUORLC_CAUSE_SCRIPT_NAME_TOO_LONG, "name longer than 255 bytes", "QUORLC_SCRIPT_NAME_TOO_LONG"},
      {QUORLC_CAUSE_CODE_CUT, "the code ends inside an instruction", "QUORLC_CODE_CUT"},
      {QUORLC_CAUSE_NO_MEMORY, "out of memory", "QUORLC_NO_MEMORY"},
      {QUORLC_CAUSE_ARGUMENT, "invalid argument", "QUORLC_ARGUMENT"},
      {QUORLC_CAUSE_STOPPED, "stopped by the caller", "QUORLC_STOPPED"},
      {QUORLC_CAUSE_INTERNAL, "internal error", "QUORLC_INTERNAL"},
      // Values that are no cause, as a caller of a later version may pass
      // (C callers pass any int: c_program.c passes -1).
      {10, "unknown cause", ""},
      {110, "unknown cause", ""},
      {127, "unknown cause", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    const auto cause = static_cast<quorlc_cause>(c.value);
    EXPECT_STREQ(quorlc_cause_text(cause), c.text);
    EXPECT_STREQ(quorlc_cause_code(cause), c.code);
  }
}

}  // namespace
}  // namespace quorlc
