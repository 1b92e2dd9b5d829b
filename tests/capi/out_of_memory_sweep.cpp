// Every call of the C interface that allocates, run with its first, second,
// third... allocation failing until it succeeds: each failure must come back
// as QUORLC_ERROR_NO_MEMORY with its message, leave the caller nothing to
// release, the handle as it was and a file whole. A program of its own,
// since it replaces the global operator new.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <new>
#include <string>

#include "c_handles.h"
#include "support/script_fixture.h"

namespace {

// Allocations that may still succeed on this thread before one fails;
// negative while none is to fail.
thread_local long allocationsLeft = -1;

}  // namespace

void* operator new(std::size_t size) {
  if (allocationsLeft == 0) throw std::bad_alloc();
  if (allocationsLeft > 0) --allocationsLeft;
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}
// Not inlined: where gcc inlines them next to a new-expression, it takes the
// free of that memory for a mismatched release.
[[gnu::noinline]] void operator delete(void* memory) noexcept { std::free(memory); }
[[gnu::noinline]] void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }

namespace quorlc {
namespace {

const std::string kTank = QUORLC_SOURCE_DIR "/samples/tank.qcs";

// Runs `call` with allocation 0, 1, 2, ... failing until it returns
// QUORLC_OK; after each failure `unchanged` must hold. Returns how many
// failures it took.
long sweep(const std::function<quorlc_status()>& call, const std::function<void()>& unchanged) {
  for (long failing = 0;; ++failing) {
    allocationsLeft = failing;
    const quorlc_status status = call();
    allocationsLeft = -1;
    if (status == QUORLC_OK) return failing;
    EXPECT_EQ(status, QUORLC_ERROR_NO_MEMORY) << "allocation " << failing;
    EXPECT_STREQ(quorlc_last_error(), "out of memory");
    unchanged();
    if (::testing::Test::HasFailure()) return failing;
  }
}

TEST(OutOfMemoryTest, OpeningGivesAHandleOrNothing) {
  const std::string file = testing::readFile(kTank);
  quorlc_script* script = nullptr;
  const auto noHandle = [&] { EXPECT_EQ(script, nullptr); };

  EXPECT_GT(sweep([&] { return quorlc_open(kTank.c_str(), &script); }, noHandle), 0);
  quorlc_close(script);
  EXPECT_GT(sweep([&] { return quorlc_open_bytes("tank.qcs", file.data(), file.size(), &script); }, noHandle), 0);
  EXPECT_EQ(quorlc_load_state_of(script), QUORLC_LOADED);
  quorlc_close(script);
}

TEST(OutOfMemoryTest, ATextIsHandedOutWholeOrNotAtAll) {
  const auto script = testing::openScript(kTank);
  char* text = nullptr;
  size_t length = 0;
  const auto noText = [&] { EXPECT_EQ(text, nullptr); };

  EXPECT_GT(sweep([&] { return quorlc_report(script.get(), &text, &length); }, noText), 0);
  quorlc_free(text);
  EXPECT_GT(sweep([&] { return quorlc_listing(script.get(), &text, &length); }, noText), 0);
  quorlc_free(text);
}

TEST(OutOfMemoryTest, SettingAnIdentityChangesAllOrNothing) {
  const auto script = testing::openScript(kTank);
  const auto oldIdentity = [&] {
    EXPECT_STREQ(quorlc_id_hex(script.get()), "eaeaeaea512151210000000000000000");
    EXPECT_STREQ(quorlc_id_text(script.get()), "eaeaeaea-2151-2151-0000-000000000000");
  };
  EXPECT_GT(sweep([&] { return quorlc_set_known_id(script.get(), "--setscoutid"); }, oldIdentity), 0);
  EXPECT_STREQ(quorlc_id_hex(script.get()), "00224f48e774d411ab0000a0c96683e9");
  EXPECT_STREQ(quorlc_id_text(script.get()), "484f2200-74e7-11d4-ab00-00a0c96683e9");
}

TEST(OutOfMemoryTest, ChangingAnIdentityOrANameChangesAllOrNothing) {
  const auto script = testing::openScript(kTank);
  const auto unchanged = [&] {
    EXPECT_STREQ(quorlc_id_hex(script.get()), "eaeaeaea512151210000000000000000");
    EXPECT_STREQ(quorlc_id_text(script.get()), "eaeaeaea-2151-2151-0000-000000000000");
    EXPECT_STREQ(quorlc_name(script.get(), nullptr), "tank_patrol");
  };
  const unsigned char id[16] = {0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x70, 0x80,
                                0x90, 0xA0, 0xB0, 0xC0, 0xD0, 0xE0, 0xF0, 0xFF};
  struct Case {
    const char* name;
    std::function<quorlc_status()> change;
  };
  const Case cases[] = {
      {"quorlc_set_id", [&] { return quorlc_set_id(script.get(), id); }},
      {"quorlc_set_role", [&] { return quorlc_set_role(script.get(), "AI harvester"); }},
      {"quorlc_set_name", [&] { return quorlc_set_name(script.get(), "a name longer than any short text", 33); }},
  };
  unsigned char original[16] = {};
  ASSERT_EQ(quorlc_id(script.get(), original), 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_GT(sweep(c.change, unchanged), 0);
    // Back to the sample's identity and name for the next case.
    ASSERT_EQ(quorlc_set_id(script.get(), original), QUORLC_OK);
    ASSERT_EQ(quorlc_set_name(script.get(), "tank_patrol", 11), QUORLC_OK);
  }
}

// What only reads a script or the table of known identities allocates
// nothing, so it succeeds however little memory is left.
TEST(OutOfMemoryTest, ReadingNeedsNoMemory) {
  const auto script = testing::openScript(kTank);  // one of each table
  unsigned char id[16] = {};
  const char* text = nullptr;
  size_t length = 0;
  quorlc_uint32_t words[4] = {};
  const std::function<quorlc_status()> reads[] = {
      [&] { return quorlc_known_id(3, id, &text, &text); },
      [&] { return quorlc_role(script.get(), &text, &length); },
      [&] { return quorlc_state(script.get(), 0, words); },
      [&] { return quorlc_command(script.get(), 0, words, words); },
      [&] { return quorlc_event(script.get(), 0, words); },
      [&] { return quorlc_function_ref(script.get(), 0, words, words); },
  };
  for (std::size_t i = 0; i < std::size(reads); ++i) {
    SCOPED_TRACE("read " + std::to_string(i));
    EXPECT_EQ(sweep(reads[i], [] {}), 0);
  }
}

TEST(OutOfMemoryTest, ASaveWritesTheFileWholeOrLeavesIt) {
  const testing::TempDir dir;
  const std::string path = dir.file("tank.qcs");
  const std::string original = testing::readFile(kTank);
  testing::writeFile(path, original);
  const auto script = testing::openScript(path);
  ASSERT_EQ(quorlc_set_known_id(script.get(), "--setscoutid"), QUORLC_OK);

  void* bytes = nullptr;
  size_t size = 0;
  EXPECT_GT(sweep([&] { return quorlc_save_bytes(script.get(), 0, &bytes, &size); }, [&] { EXPECT_EQ(bytes, nullptr); }),
            0);
  const std::string saved(static_cast<const char*>(bytes), size);
  quorlc_free(bytes);

  // Memory can run out after the new content has taken the file's place, so
  // a failed save may have written the file; but only ever whole, and no
  // temporary file stays behind.
  const auto fileWhole = [&] {
    const std::string now = testing::readFile(path);
    EXPECT_TRUE(now == original || now == saved);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
  };
  EXPECT_GT(sweep([&] { return quorlc_save(script.get(), nullptr, 0); }, fileWhole), 0);
  EXPECT_EQ(testing::readFile(path), saved);
}

}  // namespace
}  // namespace quorlc
