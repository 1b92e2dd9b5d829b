// The C interface's roles, identity and name setters and the body's fields,
// each against what the C++ library reads from the same sample.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "c_handles.h"
#include <quorlc/known_script_ids.h>

namespace quorlc {
namespace {

using testing::openScript;
using testing::openScriptBytes;

// Opens each sample twice, through the C functions and as a CompiledScript, and compares the two,
// so the C++ library is the reference for the body's fields. The role, name and refusal tests
// change a handle instead and read it back through roleOf or quorlc_name. They look at
// quorlc_last_error straight after the call under test, because the next call that succeeds
// empties it. openScript and openScriptBytes drop the status of the open, so a bad load shows only
// in the checks that follow.
const std::string kSamples = QUORLC_SOURCE_DIR "/samples/";

// length starts at 99, so a call that forgot to write it could not pass for an empty role. The
// script must not be null: quorlc_role answers that with QUORLC_ERROR_ARGUMENT, which fails the
// check here.
std::string roleOf(const quorlc_script* script) {
  const char* text = nullptr;
  size_t length = 99;
  EXPECT_EQ(quorlc_role(script, &text, &length), QUORLC_OK);
  return std::string(text, length);
}

TEST(CFieldsAndRolesTest, BodyFieldsAreTheLibrarys) {
  for (const char* sample : {"tank.qcs", "harvester.qcs", "advanced_tank.qcs", "ai_transporter.qcs"}) {
    SCOPED_TRACE(sample);
    const auto script = openScript(kSamples + sample);
    const CompiledScript loaded(kSamples + sample);
    // Stops here if the reference itself is not whole; otherwise both sides could have empty
    // fields and agree without proving anything.
    ASSERT_EQ(loaded.loadState(), LoadState::Loaded);

    EXPECT_EQ(quorlc_global_memory_size(script.get()), loaded.globalMemorySize());
    size_t length = 0;
    const char* memory = quorlc_read_only_memory(script.get(), &length);
    // The length bounds the text, not a terminator, so zero bytes inside the memory are compared
    // too.
    EXPECT_EQ(std::string(memory, length), loaded.readOnlyMemory());
    const unsigned char* code = quorlc_code(script.get(), &length);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(code), length), loaded.code());

    // The tables are read the way a C caller does it: ask for the count, then fetch by index from
    // 0. Comparing whole vectors then checks the count, the order and the values at once.
    std::vector<std::uint32_t> states;
    for (size_t i = 0; i < quorlc_state_count(script.get()); ++i) {
      std::uint32_t entry = 0;
      ASSERT_EQ(quorlc_state(script.get(), i, &entry), QUORLC_OK);
      states.push_back(entry);
    }
    EXPECT_EQ(states, loaded.stateTable());

    std::vector<CommandEntry> commands;
    for (size_t i = 0; i < quorlc_command_count(script.get()); ++i) {
      // A new entry each round, so nothing from the previous command can stand in for a field the
      // call did not write.
      CommandEntry command;
      ASSERT_EQ(quorlc_command(script.get(), i, &command.entry, command.extra.data()), QUORLC_OK);
      commands.push_back(command);
    }
    EXPECT_EQ(commands, loaded.commandTable());

    std::vector<std::uint32_t> events;
    for (size_t i = 0; i < quorlc_event_count(script.get()); ++i) {
      std::uint32_t entry = 0;
      ASSERT_EQ(quorlc_event(script.get(), i, &entry), QUORLC_OK);
      events.push_back(entry);
    }
    EXPECT_EQ(events, loaded.eventTable());

    std::vector<std::pair<std::uint32_t, std::uint32_t>> refs;
    for (size_t i = 0; i < quorlc_function_ref_count(script.get()); ++i) {
      std::uint32_t position = 0;
      std::uint32_t function = 0;
      ASSERT_EQ(quorlc_function_ref(script.get(), i, &position, &function), QUORLC_OK);
      refs.emplace_back(position, function);
    }
    // The parentheses matter: with braces, deduction would give a vector of two iterators instead
    // of one of pairs.
    EXPECT_EQ(refs, std::vector(loaded.functionRefs().begin(), loaded.functionRefs().end()));

    // Past the end of each table, and without a script.
    std::uint32_t untouched = 7;
    // The first index that is refused equals the count: a table of 3 entries answers 0 to 2 and
    // refuses 3. One variable serves all five calls and is checked once at the end, because a
    // refused index leaves its output alone, unlike quorlc_role, which empties it.
    EXPECT_EQ(quorlc_state(script.get(), states.size(), &untouched), QUORLC_ERROR_ARGUMENT);
    EXPECT_EQ(quorlc_command(script.get(), commands.size(), &untouched, nullptr), QUORLC_ERROR_ARGUMENT);
    EXPECT_EQ(quorlc_event(script.get(), events.size(), &untouched), QUORLC_ERROR_ARGUMENT);
    EXPECT_EQ(quorlc_function_ref(script.get(), refs.size(), &untouched, nullptr), QUORLC_ERROR_ARGUMENT);
    EXPECT_EQ(quorlc_state(nullptr, 0, &untouched), QUORLC_ERROR_ARGUMENT);
    EXPECT_EQ(untouched, 7u);
  }
}

TEST(CFieldsAndRolesTest, AScriptWithoutABodyHasEmptyFields) {
  const auto script = openScriptBytes("text.txt", "not a script");
  size_t length = 5;
  // Even without a body the pointer is not null, so a caller can build a string from it and the
  // length of 0.
  EXPECT_NE(quorlc_code(script.get(), &length), nullptr);
  EXPECT_EQ(length, 0u);
  EXPECT_EQ(quorlc_state_count(script.get()), 0u);
  EXPECT_EQ(quorlc_function_ref_count(nullptr), 0u);
  // No identity was read, so the role is empty. "unknown" is kept for an identity that was read
  // but is not in the table.
  EXPECT_EQ(roleOf(script.get()), "");
}

// Roles as people type them: letter case and blanks do not matter, and a
// misspelt one is answered with the closest name.
TEST(CFieldsAndRolesTest, RoleNamesAsPeopleTypeThem) {
  const auto script = openScript(kSamples + "harvester.qcs");
  struct Case {
    const char* given;
    const char* role;     // after the call: the new one, or "harvester" when refused
    const char* message;  // the whole message of a refusal
  };
  // Blanks at the ends are dropped and a run of them counts as one, so a tab, "TANK,", two blanks
  // and "HOLD" still match. The comma is part of the name, and leaving it out is a misspelling. A
  // refusal quotes the text exactly as given, blanks included, and has no suggestion when no name
  // is close, as for "AI pilot" or an empty text.
  const Case cases[] = {
      {"ai harvester", "AI harvester", ""},
      {"AI  harvester", "AI harvester", ""},
      {" AI Harvester ", "AI harvester", ""},
      {"\tTANK,  HOLD   POSITION\n", "tank, hold position", ""},
      {"ai tank", "AI tank", ""},
      {"AI harvestr", "harvester", "unknown role \"AI harvestr\"; did you mean \"AI harvester\"?"},
      {"  ai  harvestr ", "harvester", "unknown role \"  ai  harvestr \"; did you mean \"AI harvester\"?"},
      {"tnak", "harvester", "unknown role \"tnak\"; did you mean \"tank\"?"},
      {"tank hold position", "harvester", "unknown role \"tank hold position\"; did you mean \"tank, hold position\"?"},
      {"--setaiharvestrid", "harvester", "unknown role \"--setaiharvestrid\"; did you mean \"--setaiharvesterid\"?"},
      // Options are matched exactly, as on the command line.
      {"--SETTANKID", "harvester", "unknown role \"--SETTANKID\"; did you mean \"--settankid\"?"},
      {"AI pilot", "harvester", "unknown role \"AI pilot\""},
      {"", "harvester", "unknown role \"\""},
      {"   ", "harvester", "unknown role \"   \""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.given);
    // Puts the role back before each case, so "harvester" after a refusal means that the refused
    // call changed nothing.
    ASSERT_EQ(quorlc_set_role(script.get(), "harvester"), QUORLC_OK);
    const std::string message = c.message;
    // The status follows from the message column: an empty message means the role is accepted, any
    // other text that it is refused.
    EXPECT_EQ(quorlc_set_role(script.get(), c.given), message.empty() ? QUORLC_OK : QUORLC_ERROR_ARGUMENT);
    // Has to come before roleOf, whose successful call would empty the message.
    EXPECT_EQ(quorlc_last_error(), message);
    EXPECT_EQ(roleOf(script.get()), c.role);
  }
}

TEST(CFieldsAndRolesTest, RolesAreSetByTextOrOptionAndRead) {
  const auto script = openScript(kSamples + "harvester.qcs");
  EXPECT_EQ(roleOf(script.get()), "harvester");
  struct Case {
    const char* given;
    quorlc_status status;
    const char* role;
  };
  // The rows run in order on one script, so their order matters: the two refused ones expect "AI
  // tank", left by the row before them. "unknown" is what an unlisted identity reads as, but it
  // cannot be set.
  const Case cases[] = {
      {"AI harvester", QUORLC_OK, "AI harvester"},
      {"--settankholdposid", QUORLC_OK, "tank, hold position"},
      {"AI tank", QUORLC_OK, "AI tank"},  // known, though no option selects it
      {"", QUORLC_ERROR_ARGUMENT, "AI tank"},
      {"unknown", QUORLC_ERROR_ARGUMENT, "AI tank"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.given);
    EXPECT_EQ(quorlc_set_role(script.get(), c.given), c.status);
    EXPECT_EQ(std::string(quorlc_last_error()).empty(), c.status == QUORLC_OK);
    EXPECT_EQ(roleOf(script.get()), c.role);
  }
  // The 14 bytes not given are zero, so the hex text is 1020 followed by 28 zeros.
  const unsigned char stranger[16] = {0x10, 0x20};
  ASSERT_EQ(quorlc_set_id(script.get(), stranger), QUORLC_OK);
  EXPECT_EQ(roleOf(script.get()), "unknown");
  EXPECT_EQ(quorlc_id_hex(script.get()), std::string("10200000000000000000000000000000"));
  EXPECT_EQ(quorlc_set_id(script.get(), nullptr), QUORLC_ERROR_ARGUMENT);
  EXPECT_EQ(quorlc_set_role(nullptr, "tank"), QUORLC_ERROR_ARGUMENT);
  // On failure the text becomes "", not null, so it can still be read as a C string. The length
  // may be left out.
  const char* text = "untouched";
  EXPECT_EQ(quorlc_role(nullptr, &text, nullptr), QUORLC_ERROR_ARGUMENT);
  EXPECT_STREQ(text, "");
}

TEST(CFieldsAndRolesTest, NamesAnyBytesUpToTheFilesLimit) {
  const auto script = openScript(kSamples + "tank.qcs");
  // The explicit 9 counts the zero byte in the middle; without it the string would end after
  // "with".
  const std::string name("with\0zero", 9);
  ASSERT_EQ(quorlc_set_name(script.get(), name.data(), name.size()), QUORLC_OK);
  size_t length = 0;
  const char* stored = quorlc_name(script.get(), &length);
  EXPECT_EQ(std::string(stored, length), name);

  // The saved file reads back with the name.
  void* bytes = nullptr;
  size_t size = 0;
  ASSERT_EQ(quorlc_save_bytes(script.get(), 0, &bytes, &size), QUORLC_OK);
  // The saved bytes are copied into a string first, so the buffer can be released while the new
  // handle lives on.
  const auto reread = openScriptBytes("copy", std::string(static_cast<const char*>(bytes), size));
  quorlc_free(bytes);
  stored = quorlc_name(reread.get(), &length);
  EXPECT_EQ(std::string(stored, length), name);

  // Both sides of the limit: 255 bytes are accepted, 256 refused.
  const std::string longest(255, 'n');
  EXPECT_EQ(quorlc_set_name(script.get(), longest.data(), longest.size()), QUORLC_OK);
  const std::string tooLong(256, 'n');
  EXPECT_EQ(quorlc_set_name(script.get(), tooLong.data(), tooLong.size()), QUORLC_ERROR_ARGUMENT);
  EXPECT_EQ(quorlc_set_name(script.get(), nullptr, 1), QUORLC_ERROR_ARGUMENT);
  // Null is a valid name only with length 0, and then empties it; with length 1, just above, it is
  // refused.
  EXPECT_EQ(quorlc_set_name(script.get(), nullptr, 0), QUORLC_OK);
  EXPECT_EQ(std::string(quorlc_name(script.get(), nullptr)), "");
}

TEST(CFieldsAndRolesTest, APartlyReadScriptKeepsItsIdentityAndName) {
  const auto script = openScriptBytes("text.txt", "not a script");
  const unsigned char id[16] = {};
  // The refusal ends with the load's reason, which the caller need not have read.
  const std::string refused = "text.txt: not a complete compiled script; ";
  const std::string reason = ": no zlib stream at the start of the file";
  struct Case {
    const char* name;
    std::function<quorlc_status()> change;
    std::string message;
  };
  // "tank" and "--settankid" are accepted on a whole script in other tests, so here the load state
  // alone causes the refusal. The three ways to change the identity share one message, while the
  // name has its own: "text.txt: not a complete compiled script; name not changed: no zlib stream
  // at the start of the file".
  const Case cases[] = {
      {"identity", [&] { return quorlc_set_id(script.get(), id); }, refused + "identity not changed" + reason},
      {"role", [&] { return quorlc_set_role(script.get(), "tank"); }, refused + "identity not changed" + reason},
      {"option", [&] { return quorlc_set_known_id(script.get(), "--settankid"); }, refused + "identity not changed" + reason},
      {"name", [&] { return quorlc_set_name(script.get(), "x", 1); }, refused + "name not changed" + reason},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.change(), QUORLC_ERROR_REFUSED);
    EXPECT_EQ(quorlc_last_error(), c.message);
  }
  // 0 says that there is no identity, and the output may be null when only that is asked.
  EXPECT_EQ(quorlc_id(script.get(), nullptr), 0);
  EXPECT_EQ(std::string(quorlc_name(script.get(), nullptr)), "");
}

TEST(CFieldsAndRolesTest, VersionAndStatusTexts) {
  EXPECT_EQ(quorlc_version_number(), static_cast<uint32_t>(QUORLC_VERSION_NUMBER));
  EXPECT_EQ(std::to_string(QUORLC_VERSION_MAJOR) + "." + std::to_string(QUORLC_VERSION_MINOR) + "." +
                std::to_string(QUORLC_VERSION_PATCH),
            quorlc_version());
  // Relies on the status codes being consecutive, with QUORLC_ERROR_STOPPED the last. A code added
  // after it is not checked until this bound moves.
  for (int status = QUORLC_OK; status <= QUORLC_ERROR_STOPPED; ++status)
    EXPECT_STRNE(quorlc_status_text(static_cast<quorlc_status>(status)), "unknown status") << status;
  EXPECT_STREQ(quorlc_status_text(QUORLC_ERROR_NO_MEMORY), "out of memory");
  // A number that is no status still gets a text, never null.
  EXPECT_STREQ(quorlc_status_text(static_cast<quorlc_status>(99)), "unknown status");
}

}  // namespace
}  // namespace quorlc
