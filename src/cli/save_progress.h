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
// that the program is working. `bytes` is the file's size, when known. No
// line break.
std::string savingLine(std::optional<std::uintmax_t> bytes);

// Writes savingLine on `out` once a save has run for `delay`, or at once for
// a delay of zero, then a dot every `tick` while the save runs, up to three
// before they are rubbed out and start again: a console shows that the
// program is still at work. When the save ends, the dots are rubbed out (by
// backspaces and blanks) and the line ends, so that the screen keeps only
// savingLine. Made just before the save and destroyed as soon as it ends,
// whether it failed or not, before anything else is written to `out`: the
// line and the dots are written from a thread of their own while the save
// runs.
class SaveProgress {
 public:
  SaveProgress(std::ostream& out, std::chrono::milliseconds delay, std::optional<std::uintmax_t> bytes,
               std::chrono::milliseconds tick);
  SaveProgress(const SaveProgress&) = delete;
  SaveProgress& operator=(const SaveProgress&) = delete;
  ~SaveProgress();

 private:
  void watch(std::ostream& out, std::chrono::milliseconds delay, const std::string& line,
             std::chrono::milliseconds tick);

  std::mutex mutex_;
  std::condition_variable ended_;
  bool saveEnded_ = false;
  std::thread watch_;
};

}  // namespace quorlc
