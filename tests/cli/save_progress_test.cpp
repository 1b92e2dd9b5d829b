#include "cli/save_progress.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

namespace quorlc {
namespace {

TEST(SaveProgressTest, SaysTheSizeAsExplorerDoes) {
  struct Case {
    std::optional<std::uintmax_t> bytes;
    std::string line;
  };
  constexpr std::uintmax_t kMega = 1024 * 1024;
  const Case cases[] = {
      {std::nullopt, "Saving \u2026\n"},
      {0, "Saving \u2026 0 KB\n"},
      {1, "Saving \u2026 1 KB\n"},
      {1024, "Saving \u2026 1 KB\n"},
      {1025, "Saving \u2026 2 KB\n"},
      {kMega - 1, "Saving \u2026 1024 KB\n"},
      {kMega, "Saving \u2026 1 MB\n"},
      {40 * kMega, "Saving \u2026 40 MB\n"},
      {40 * kMega + kMega / 2, "Saving \u2026 41 MB\n"},
      {3 * 1024 * kMega, "Saving \u2026 3072 MB\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(savingLine(c.bytes), c.line);
  }
}

}  // namespace
}  // namespace quorlc
