#include "cli/save_progress.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>

namespace quorlc {
namespace {

using namespace std::chrono_literals;

TEST(SaveProgressTest, SaysTheSizeAsExplorerDoes) {
  struct Case {
    std::optional<std::uintmax_t> bytes;
    std::string line;
  };
  constexpr std::uintmax_t kMega = 1024 * 1024;
  const Case cases[] = {
      {std::nullopt, "Saving \u2026"},
      {0, "Saving \u2026 0 KB"},
      {1, "Saving \u2026 1 KB"},
      {1024, "Saving \u2026 1 KB"},
      {1025, "Saving \u2026 2 KB"},
      {kMega - 1, "Saving \u2026 1024 KB"},
      {kMega, "Saving \u2026 1 MB"},
      {40 * kMega, "Saving \u2026 40 MB"},
      {40 * kMega + kMega / 2, "Saving \u2026 41 MB"},
      {3 * 1024 * kMega, "Saving \u2026 3072 MB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(savingLine(c.bytes), c.line);
  }
}

// What the progress thread writes, kept under a lock; a waiter learns of
// each dot, so that a test waits for the dots rather than for a time.
class WatchedText : public std::streambuf {
 public:
  // True once `dots` dots have been written, false after a minute without.
  bool waitForDots(std::size_t dots) {
    std::unique_lock<std::mutex> lock(mutex_);
    const auto written = [&] { return std::count(text_.begin(), text_.end(), '.') >= static_cast<std::ptrdiff_t>(dots); };
    return written_.wait_for(lock, 60s, written);
  }
  std::string text() {
    const std::lock_guard<std::mutex> lock(mutex_);
    return text_;
  }

 protected:
  int_type overflow(int_type c) override {
    if (c != traits_type::eof()) {
      const std::lock_guard<std::mutex> lock(mutex_);
      text_ += traits_type::to_char_type(c);
    }
    written_.notify_all();
    return traits_type::not_eof(c);
  }

 private:
  std::mutex mutex_;
  std::condition_variable written_;
  std::string text_;
};

// The line as a console shows it: a backspace moves back one column, and
// what follows writes over what was there; blanks at the end do not show.
std::string shown(std::string_view text) {
  std::string row;
  std::size_t column = 0;
  for (const char c : text) {
    if (c == '\b') {
      if (column > 0) --column;
      continue;
    }
    if (column < row.size())
      row[column] = c;
    else
      row += c;
    ++column;
  }
  return row.substr(0, row.find_last_not_of(' ') + 1);
}

TEST(SaveProgressTest, DotsWhileTheSaveRunsLeaveOnlyTheLine) {
  const std::string line = "Saving \u2026 36 MB";
  // Up to three dots, rubbed out and begun again, and rubbed out at the end
  // wherever the count stands: the screen then holds the line alone.
  for (const std::size_t dots : {0u, 1u, 3u, 4u, 9u}) {
    SCOPED_TRACE(dots);
    WatchedText watched;
    std::ostream out(&watched);
    {
      const SaveProgress progress(out, 0ms, 36 * 1024 * 1024, 1ms);
      ASSERT_TRUE(watched.waitForDots(dots));
    }
    const std::string text = watched.text();
    EXPECT_TRUE(text.starts_with(line)) << text;
    EXPECT_TRUE(text.ends_with("\n")) << text;
    EXPECT_EQ(shown(text.substr(0, text.size() - 1)), line);
    // Never more than three dots on the screen at once.
    for (std::size_t end = line.size(); end < text.size(); ++end)
      EXPECT_LE(shown(text.substr(0, end)).size(), line.size() + 3) << end;
  }
}

TEST(SaveProgressTest, ASaveQuickerThanTheDelayShowsNothing) {
  WatchedText watched;
  std::ostream out(&watched);
  { const SaveProgress progress(out, 1h, std::nullopt, 1ms); }
  EXPECT_EQ(watched.text(), "");
}

}  // namespace
}  // namespace quorlc
