#include "cli/save_progress.h"

namespace quorlc {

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
  line += '\n';
  return line;
}

SaveProgress::SaveProgress(std::ostream& out, std::chrono::milliseconds delay, std::optional<std::uintmax_t> bytes) {
  // Said before the save starts, so that a test sees it whatever the timing.
  if (delay.count() <= 0) {
    out << savingLine(bytes) << std::flush;
    return;
  }
  watch_ = std::thread([this, &out, delay, bytes] {
    std::unique_lock<std::mutex> lock(mutex_);
    if (!ended_.wait_for(lock, delay, [this] { return saveEnded_; })) out << savingLine(bytes) << std::flush;
  });
}

SaveProgress::~SaveProgress() {
  if (!watch_.joinable()) return;
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    saveEnded_ = true;
  }
  ended_.notify_one();
  watch_.join();
}

}  // namespace quorlc
