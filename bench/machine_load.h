#pragma once

#include <optional>

namespace quorlc::bench {

// How busy the machine is with other work than this process: the CPU time
// that every other process spent between construction and busyShare(), as a
// share of all the machine's CPUs over that time. Read from /proc, so only on
// Linux; nullopt where it cannot be read.
class OtherLoad {
 public:
  OtherLoad();
  // 0 for an otherwise idle machine, 1 when others kept every CPU busy.
  std::optional<double> busyShare() const;

 private:
  struct Ticks {
    unsigned long long all = 0;   // every CPU's time, idle included
    unsigned long long busy = 0;  // every CPU's time, idle and waiting excluded
    unsigned long long own = 0;   // this process's user and system time
  };
  static std::optional<Ticks> read();

  std::optional<Ticks> start_;
};

}  // namespace quorlc::bench
