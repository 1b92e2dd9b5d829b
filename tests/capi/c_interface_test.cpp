// The C interface on whole scripts: what it reads, the identity it sets, what
// it saves, and that its report and listing are the command line's, byte for
// byte.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "c_handles.h"
#include "cli/cli_run.h"
#include "support/script_fixture.h"
#include <quorlc/id_text.h>
#include <quorlc/known_script_ids.h>

namespace quorlc {
namespace {

using namespace std::string_literals;
using testing::callForText;
using testing::openScript;
using testing::openScriptBytes;
using testing::runCliInProcess;

// Takes whole scripts through opening, reading, changing and saving, and compares the results with
// the C++ library, with the command-line tool run in process, or with the files read back. Tests
// that write do so in a TempDir, so the samples stay as they are. Texts arrive in two ways:
// getters such as quorlc_name return a pointer that the tests do not free, while quorlc_report and
// quorlc_listing hand over a buffer that callForText copies and releases.
const std::string kSamples = QUORLC_SOURCE_DIR "/samples/";
const std::string kTankHex = "eaeaeaea512151210000000000000000";

// Takes the getter itself, so one helper serves all those with this signature. The identity texts
// have no length parameter and are read as plain C strings instead.
std::string textOf(const char* (*field)(const quorlc_script*, size_t*), const quorlc_script* script) {
  size_t length = 0;
  const char* text = field(script, &length);
  return std::string(text, length);
}

TEST(CInterfaceTest, ReadsTheHeaderOfASample) {
  const auto script = openScript(kSamples + "tank.qcs");
  ASSERT_NE(script, nullptr);
  const CompiledScript loaded(kSamples + "tank.qcs");

  EXPECT_EQ(quorlc_load_state_of(script.get()), QUORLC_LOADED);
  EXPECT_EQ(textOf(quorlc_load_failure, script.get()), "");
  EXPECT_EQ(textOf(quorlc_path, script.get()), kSamples + "tank.qcs");
  EXPECT_EQ(textOf(quorlc_name, script.get()), "tank_patrol");
  EXPECT_EQ(quorlc_magic_flags(script.get()), loaded.magicFlags());
  EXPECT_EQ(quorlc_type(script.get()), loaded.type());
  EXPECT_EQ(textOf(quorlc_type_name, script.get()), "tank");
  EXPECT_STREQ(quorlc_id_hex(script.get()), kTankHex.c_str());
  // Not the hex text with dashes added: the second and third groups have their bytes swapped, so
  // 51 21 in the hex becomes 2151 here. The first group is four equal bytes, where a swap would
  // not show.
  EXPECT_STREQ(quorlc_id_text(script.get()), "eaeaeaea-2151-2151-0000-000000000000");
  unsigned char id[16] = {};
  ASSERT_EQ(quorlc_id(script.get(), id), 1);
  // The 16 is needed because the identity contains zero bytes, at which a C string would end.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(id), 16), loaded.id());
}

TEST(CInterfaceTest, TextsMayHoldZeroBytes) {
  testing::HeaderFields header;
  // The s suffix keeps all three bytes; a plain literal would turn into the name "a".
  header.name = "a\0b"s;
  const std::string file = testing::scriptFile(header, testing::BodyFields{});
  const auto script = openScriptBytes("in memory", file);
  ASSERT_EQ(quorlc_load_state_of(script.get()), QUORLC_LOADED);
  EXPECT_EQ(textOf(quorlc_name, script.get()), "a\0b"s);
  // For bytes in memory the path is just a label, given back as it was passed; no file of that
  // name is opened.
  EXPECT_EQ(textOf(quorlc_path, script.get()), "in memory");
}

TEST(CInterfaceTest, ReportAndListingAreTheCommandLines) {
  for (const char* sample : {"tank.qcs", "harvester.qcs", "advanced_tank.qcs", "ai_transporter.qcs"}) {
    SCOPED_TRACE(sample);
    const std::string path = kSamples + sample;
    const auto script = openScript(path);
    const testing::TextResult report = callForText(quorlc_report, script.get());
    EXPECT_EQ(report.status, QUORLC_OK);
    EXPECT_EQ(report.text, runCliInProcess({path}).out);
    const testing::TextResult listing = callForText(quorlc_listing, script.get());
    EXPECT_EQ(listing.status, QUORLC_OK);
    EXPECT_EQ(listing.text, runCliInProcess({path, "--listing"}).out);
  }
}

TEST(CInterfaceTest, ListingOfCutCodeComesWithTheListingBeforeTheCut) {
  testing::BodyFields body;
  // The suffix also keeps the final zero byte, which makes six bytes. The last instruction starts
  // at offset 3 and needs five, up to offset 8, but the code ends at 6.
  body.code = "\x55\x89\xE5\xB8\x01\x00"s;  // mov eax, imm32 without its last two bytes
  const testing::TempDir dir;
  const std::string path = dir.file("cut.qcs");
  testing::writeFile(path, testing::scriptFile({}, body));
  const auto script = openScript(path);

  const testing::TextResult listing = callForText(quorlc_listing, script.get());
  const testing::CliRun cli = runCliInProcess({path, "--listing"});
  // Unlike other failures, this one still hands out a text, so a caller has to free it whatever
  // the status says.
  EXPECT_EQ(listing.status, QUORLC_ERROR_LISTING);
  EXPECT_EQ(listing.text, cli.out);
  EXPECT_FALSE(listing.text.empty());
  // The tool prints the same message, with its prefix and a line end around it.
  EXPECT_EQ("error: "s + quorlc_last_error() + "\n", cli.err);
}

TEST(CInterfaceTest, KnownIdsAreTheTableWithTheSettingOptionsFirst) {
  // An ASSERT, because the loop uses the C count to index the C++ table.
  ASSERT_EQ(quorlc_known_id_count(), kKnownScriptIds.size());
  for (size_t index = 0; index < quorlc_known_id_count(); ++index) {
    const KnownScriptId& expected = kKnownScriptIds[index];
    SCOPED_TRACE(expected.role);
    // Entries 0 to 24 have an option and the later ones have none. A new entry with an option
    // belongs before the others, and the 25 has to grow with it.
    EXPECT_EQ(expected.option.has_value(), index < 25);
    unsigned char bytes[16] = {};
    const char* role = nullptr;
    // Neither null nor a real option, so the null written for an entry without one can be told
    // from an output left alone.
    const char* option = "not set";
    ASSERT_EQ(quorlc_known_id(index, bytes, &role, &option), QUORLC_OK);
    EXPECT_EQ(std::string_view(reinterpret_cast<const char*>(bytes), 16), expected.bytes);
    EXPECT_EQ(role, expected.role);
    // A string_view must not be made from a null pointer, so null is turned into an empty optional
    // first.
    EXPECT_EQ(option == nullptr ? std::optional<std::string_view>() : std::optional<std::string_view>(option), expected.option);
    EXPECT_EQ(quorlc_known_id_option(index) == nullptr, option == nullptr);
    // Using data() as a C string needs a role that ends in a zero byte, as a view of a whole
    // literal does.
    EXPECT_STREQ(quorlc_role_of_id(bytes), expected.role.data());
    // Each output is optional.
    EXPECT_EQ(quorlc_known_id(index, nullptr, nullptr, nullptr), QUORLC_OK);
  }
  const char* role = "untouched";
  EXPECT_EQ(quorlc_known_id(quorlc_known_id_count(), nullptr, &role, nullptr), QUORLC_ERROR_ARGUMENT);
  // A refused index leaves the outputs as they were.
  EXPECT_STREQ(role, "untouched");
  EXPECT_NE(std::string(quorlc_last_error()), "");
  EXPECT_EQ(quorlc_known_id_option(quorlc_known_id_count()), nullptr);
  const unsigned char stranger[16] = {1, 2, 3};
  EXPECT_STREQ(quorlc_role_of_id(stranger), "unknown");
  // A null identity gives a null role, while an identity that is merely not listed gives
  // "unknown".
  EXPECT_EQ(quorlc_role_of_id(nullptr), nullptr);
}

TEST(CInterfaceTest, SetsEveryKnownIdentityAndItsTexts) {
  // One handle for the whole loop: each identity replaces the one before, so a text not renewed by
  // the change would show up in the next round.
  const auto script = openScript(kSamples + "tank.qcs");
  for (size_t index = 0; index < quorlc_known_id_count(); ++index) {
    const char* option = quorlc_known_id_option(index);
    if (option == nullptr) continue;
    SCOPED_TRACE(option);
    ASSERT_EQ(quorlc_set_known_id(script.get(), option), QUORLC_OK);
    EXPECT_STREQ(quorlc_last_error(), "");
    // Not checked for null, as the option comes from the table that is searched here.
    const KnownScriptId* entry = findKnownScriptId(option);
    unsigned char id[16] = {};
    ASSERT_EQ(quorlc_id(script.get(), id), 1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(id), 16), entry->bytes);
    EXPECT_EQ(quorlc_id_text(script.get()), scriptIdText(ScriptId(entry->bytes)));
    EXPECT_EQ(quorlc_id_hex(script.get()), scriptIdHex(ScriptId(entry->bytes)));
  }
}

TEST(CInterfaceTest, SavesACopyThatReadsBackWithTheNewIdentity) {
  const testing::TempDir dir;
  const std::string copy = dir.file("copy.qcs");
  // Read before anything is opened or saved, to show later that saving elsewhere leaves the source
  // alone.
  const std::string original = testing::readFile(kSamples + "harvester.qcs");
  {
    const auto script = openScript(kSamples + "harvester.qcs");
    ASSERT_EQ(quorlc_set_known_id(script.get(), "--setaitransporterid"), QUORLC_OK);
    ASSERT_EQ(quorlc_save(script.get(), copy.c_str(), 0), QUORLC_OK);

    void* bytes = nullptr;
    size_t size = 0;
    ASSERT_EQ(quorlc_save_bytes(script.get(), 0, &bytes, &size), QUORLC_OK);
    // Saving to a file and saving to memory have to give the same bytes.
    EXPECT_EQ(std::string(static_cast<const char*>(bytes), size), testing::readFile(copy));
    quorlc_free(bytes);
  }
  EXPECT_EQ(testing::readFile(kSamples + "harvester.qcs"), original);

  const auto saved = openScript(copy);
  EXPECT_EQ(quorlc_load_state_of(saved.get()), QUORLC_LOADED);
  EXPECT_STREQ(quorlc_id_hex(saved.get()), "eaeaeaea51215121000000000000010a");
  // Only the identity was changed, so the name must still be the one in the source file.
  EXPECT_EQ(textOf(quorlc_name, saved.get()), CompiledScript(kSamples + "harvester.qcs").name());
}

TEST(CInterfaceTest, SavesOverTheFileItWasLoadedFromWithoutAPath) {
  const testing::TempDir dir;
  const std::string path = dir.file("tank.qcs");
  // Works on a copy, because the save below replaces the file it was loaded from.
  testing::writeFile(path, testing::readFile(kSamples + "tank.qcs"));
  {
    const auto script = openScript(path);
    ASSERT_EQ(quorlc_set_known_id(script.get(), "--setscoutid"), QUORLC_OK);
    ASSERT_EQ(quorlc_save(script.get(), nullptr, 0), QUORLC_OK);
  }
  EXPECT_EQ(runCliInProcess({path, "--hexid"}).out, "00224f48e774d411ab0000a0c96683e9\n");
}

TEST(CInterfaceTest, AFailedSaveLeavesNothingAndSaysWhy) {
  const testing::TempDir dir;
  // The folder does not exist, so the file cannot be created. The empty directory checked at the
  // end shows that neither the folder nor a temporary file was left behind.
  const std::string path = dir.file("no such folder/tank.qcs");
  const auto script = openScript(kSamples + "tank.qcs");
  EXPECT_EQ(quorlc_save(script.get(), path.c_str(), 0), QUORLC_ERROR_SAVE);
  EXPECT_NE(std::string(quorlc_last_error()).find(path + ": cannot save: "), std::string::npos);
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

// A handle's texts are made when it changes, so threads may read one handle
// at once (the thread sanitizer build checks that they race on nothing).
TEST(CInterfaceTest, ThreadsReadOneHandleAtOnce) {
  const auto script = openScript(kSamples + "advanced_tank.qcs");
  // The expected texts are taken before the threads start, so each thread compares with values
  // that no longer change.
  const std::string report = callForText(quorlc_report, script.get()).text;
  const std::string listing = callForText(quorlc_listing, script.get()).text;
  const char* idText = quorlc_id_text(script.get());
  const std::string typeName = textOf(quorlc_type_name, script.get());

  std::vector<std::thread> readers;
  // One counter for each thread, so counting needs no lock. The vector is not resized afterwards,
  // which keeps the references held by the threads valid.
  std::vector<int> mismatches(4, 0);
  for (int& mismatch : mismatches) {
    readers.emplace_back([&] {
      for (int round = 0; round < 20; ++round) {
        if (callForText(quorlc_report, script.get()).text != report) ++mismatch;
        if (callForText(quorlc_listing, script.get()).text != listing) ++mismatch;
        // idText is compared as a pointer: the getter has to return the same stored text on each
        // call, not build a new one.
        if (quorlc_id_text(script.get()) != idText || textOf(quorlc_type_name, script.get()) != typeName) ++mismatch;
      }
    });
  }
  // All threads are joined before the counters are read.
  for (std::thread& reader : readers) reader.join();
  EXPECT_EQ(mismatches, std::vector<int>(4, 0));
}

}  // namespace
}  // namespace quorlc
