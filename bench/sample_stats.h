#pragma once

#include <cstddef>
#include <vector>

namespace quorlc::bench {

// Repeated timings of one task, in milliseconds.
class Samples {
 public:
  void add(double ms) { ms_.push_back(ms); }
  std::size_t count() const { return ms_.size(); }
  double total() const;
  // Both 0 when there are no samples.
  double min() const;
  double median() const;

 private:
  std::vector<double> ms_;
};

}  // namespace quorlc::bench
