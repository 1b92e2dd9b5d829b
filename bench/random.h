#pragma once

#include <cstdint>
#include <random>

namespace quorlc::bench {

// A fixed-seed source of small random numbers. It reduces std::mt19937's raw
// output itself, because the standard distributions may give other values with
// another standard library, and the fixtures must be the same everywhere.
class Random {
 public:
  explicit Random(std::uint32_t seed) : engine_(seed) {}

  // A value in [0, n), n > 0; the modulo's slight bias does not matter here.
  std::uint32_t below(std::uint32_t n) { return static_cast<std::uint32_t>(engine_() % n); }
  // True once in `n` times on average.
  bool oneIn(std::uint32_t n) { return below(n) == 0; }

 private:
  std::mt19937 engine_;
};

}  // namespace quorlc::bench
