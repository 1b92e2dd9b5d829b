#include "cli/save_progress.h"

#include <cstddef>

namespace quorlc {
namespace {

// Enough to show movement, few enough that the line never wraps in a window
// of 80 columns.
constexpr std::size_t kMostDots = 3;

// Takes back `dots` dots: over them with blanks, then back to where they began.
std::string rubOut(std::size_t dots) {
  return std::string(dots, '\b') + std::string(dots, ' ') + std::string(dots, '\b');
}

}  // namespace

std::string savingLine(std::optional<std::uintmax_t> bytes) {
  std::string line = "Saving \u2026";
  if (bytes) {
    // As Explorer counts sizes: whole kilobytes of 1024 bytes, megabytes from one up.
    constexpr std::uintmax_t kKilo = 1024;
    constexpr std::uintmax_t kMega = kKilo * kKilo;
    const bool mega = *bytes >= kMega;
    line += ' ';
    line += std::to_string(mega ? (*bytes + kMega / 2) / kMega : (*bytes + kKilo - 1) / kKilo);
    line += mega ? " MB" : " KB";
  }
  return line;
}

SaveProgress::SaveProgress(std::ostream& out, std::chrono::milliseconds delay, std::optional<std::uintmax_t> bytes,
                           std::chrono::milliseconds tick) {
  const std::string line = savingLine(bytes);
  // Said before the save starts, so that a test sees it whatever the timing.
  if (delay.count() <= 0) out << line << std::flush;
  watch_ = std::thread([this, &out, delay, line, tick] { watch(out, delay, line, tick); });
}

void SaveProgress::watch(std::ostream& out, std::chrono::milliseconds delay, const std::string& line,
                         std::chrono::milliseconds tick) {
  std::unique_lock<std::mutex> lock(mutex_);
  const auto ended = [this] { return saveEnded_; };
  if (delay.count() > 0) {
    if (ended_.wait_for(lock, delay, ended)) return;
    out << line << std::flush;
  }
  std::size_t dots = 0;
  while (!ended_.wait_for(lock, tick, ended)) {
    if (dots == kMostDots) {
      out << rubOut(dots);
      dots = 0;
    } else {
      out << '.';
      ++dots;
    }
    out << std::flush;
  }
  out << rubOut(dots) << '\n' << std::flush;
}

SaveProgress::~SaveProgress() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    saveEnded_ = true;
  }
  ended_.notify_one();
  watch_.join();
}

}  // namespace quorlc
