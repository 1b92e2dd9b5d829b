#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <thread>

namespace quorlc {

// "Saving … 40 MB": the line that tells, during a save that takes a while,
// that the program is working. `bytes` is the file's size, when known.
std::string savingLine(std::optional<std::uintmax_t> bytes);

// Writes savingLine on `out` once a save has run for `delay`, or at once for
// a delay of zero. Made just before the save and destroyed as soon as it ends,
// before anything else is written to `out`: the line is written from a thread
// of its own while the save runs.
class SaveProgress {
 public:
  SaveProgress(std::ostream& out, std::chrono::milliseconds delay, std::optional<std::uintmax_t> bytes);
  SaveProgress(const SaveProgress&) = delete;
  SaveProgress& operator=(const SaveProgress&) = delete;
  ~SaveProgress();

 private:
  std::mutex mutex_;
  std::condition_variable ended_;
  bool saveEnded_ = false;
  std::thread watch_;
};

}  // namespace quorlc
