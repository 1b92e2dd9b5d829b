/*
 * Computes each figure anew from the stored samples, leaving them in the order they were added.
 */
#include "sample_stats.h"

#include <algorithm>
#include <numeric>

namespace quorlc::bench {

double Samples::total() const { return std::accumulate(ms_.begin(), ms_.end(), 0.0); }

double Samples::min() const { return ms_.empty() ? 0.0 : *std::min_element(ms_.begin(), ms_.end()); }

double Samples::median() const {
  if (ms_.empty()) return 0.0;
  std::vector<double> sorted = ms_;
  std::sort(sorted.begin(), sorted.end());
  const std::size_t middle = sorted.size() / 2;
  // For 4, 1, 3, 2 the sorted middle is index 2, so the median is (2 + 3) / 2 = 2.5.
  return sorted.size() % 2 == 1 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

}  // namespace quorlc::bench
