// The --json line: one object on one line whose hex fields give back the
// script's exact bytes, in the tool's order of options.
#include <gtest/gtest.h>

#include <string>

#include "cli/cli_run.h"
#include "support/script_fixture.h"
#include "text/text_format.h"

namespace quorlc {
namespace {

using testing::runCliInProcess;

// Counts up from 0 and wraps after FF: 255 bytes stop at FE, 512 hold each value twice.
std::string everyByte(std::size_t count) {
  std::string bytes;
  for (std::size_t i = 0; i < count; ++i) bytes += static_cast<char>(i & 0xFF);
  return bytes;
}

// The value of `key` when it is a string without escapes (hex, identities).
std::string plainMember(const std::string& json, const std::string& key) {
  // The quote before the key keeps id from matching inside hex_id, and the one after the colon
  // makes a null value count as missing.
  const std::string start = "\"" + key + "\":\"";
  const std::size_t at = json.find(start);
  if (at == std::string::npos) return "<missing>";
  const std::size_t from = at + start.size();
  return json.substr(from, json.find('"', from) - from);
}

TEST(JsonReportTest, HostileBytesComeBackExactlyAsHexOnOneAsciiLine) {
  testing::TempDir folder;
  testing::HeaderFields header;
  header.name = everyByte(255);
  testing::BodyFields body;
  // Written raw, this tail would close the string and the object and start a second line.
  body.readOnlyMemory = everyByte(512) + "\"}\n{";
  body.code = "\x90\xC3";
  body.states = {0};
#if defined(_WIN32)
  // Windows names can hold neither a double quote nor a line break.
  const std::string path = folder.file("hostile 'name'.qcs");
#else
  const std::string path = folder.file("hostile \"name\"\n.qcs");
#endif
  testing::writeFile(path, testing::scriptFile(header, body));

  const testing::CliRun run = runCliInProcess({path, "--json"});
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.err, "");
  ASSERT_FALSE(run.out.empty());
  // The first line break is the last character, so there is exactly one line; on empty output
  // size() - 1 would wrap, hence the ASSERT before.
  EXPECT_EQ(run.out.find('\n'), run.out.size() - 1);
  // Where char is signed, bytes from 80 up are negative and fail the lower bound; elsewhere they
  // fail the upper one.
  for (const char c : run.out.substr(0, run.out.size() - 1)) EXPECT_TRUE(c >= 0x20 && c < 0x7F) << static_cast<int>(c);
  EXPECT_EQ(plainMember(run.out, "path_hex"), hexBytes(path));
  EXPECT_EQ(plainMember(run.out, "name_hex"), hexBytes(header.name));
  EXPECT_EQ(plainMember(run.out, "read_only_memory_hex"), hexBytes(body.readOnlyMemory));
  EXPECT_EQ(plainMember(run.out, "load_state"), "loaded");
  // A null carries no quotes, so plainMember cannot read it and the text itself is searched for.
  EXPECT_NE(run.out.find(R"("warning":null,)"), std::string::npos);
  EXPECT_NE(run.out.find(R"("code_size":2,"state_count":1,"command_count":0,"event_count":0,"function_ref_count":0})"),
            std::string::npos);
}

TEST(JsonReportTest, FollowsTheOptionsBeforeIt) {
  testing::TempDir folder;
  const std::string path = folder.file("script.qcs");
  testing::writeFile(path, testing::scriptFile({}, {}));
  // Options act from left to right on one script, so the first line shows the identity before the
  // change and the second after it.
  const testing::CliRun run = runCliInProcess({path, "--json", "--setaiharvesterid", "--json"});
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  const std::string first = run.out.substr(0, run.out.find('\n') + 1);
  const std::string second = run.out.substr(first.size());
  EXPECT_EQ(plainMember(first, "role"), "tank");
  EXPECT_EQ(plainMember(second, "role"), "AI harvester");
  // The hex_id member lists the bytes as stored, while id swaps those of its first three groups:
  // 51 21 becomes 2151.
  EXPECT_EQ(plainMember(second, "hex_id"), "eaeaeaea512151210000000000000104");
  EXPECT_EQ(plainMember(second, "id"), "eaeaeaea-2151-2151-0000-000000000104");
}

TEST(JsonReportTest, NoFileGivesNullsAndTheReason) {
  testing::TempDir folder;
  const testing::CliRun run = runCliInProcess({folder.file("missing.qcs"), "--json"});
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(plainMember(run.out, "load_state"), "not_loaded");
  // The reason goes both into the object and to standard error, and the status stays 0.
  EXPECT_EQ(plainMember(run.out, "warning"), "no such file");
  EXPECT_NE(run.out.find(R"("type_name":"unknown0","id":null,"hex_id":null,"role":null,)"), std::string::npos);
  EXPECT_EQ(run.err, "warning: " + folder.file("missing.qcs") + ": no such file\n");
}

}  // namespace
}  // namespace quorlc
