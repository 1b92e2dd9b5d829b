#include "text/close_name.h"

#include <algorithm>
#include <vector>

namespace quorlc {
namespace {

constexpr std::size_t kMostEdits = 2;
constexpr std::string_view kBlanks = " \t\r\n";

// Edits that turn `a` into `b`, ignoring case: letters added, dropped or
// changed, and neighbours swapped. Only called when the lengths differ by at
// most kMostEdits, so a long text costs no more than a short one.
std::size_t editDistance(std::string_view a, std::string_view b) {
  const std::size_t columns = b.size() + 1;
  // Three rows of the table: two back, one back and this one.
  std::vector<std::size_t> rows(3 * columns);
  auto cell = [&](std::size_t i, std::size_t j) -> std::size_t& { return rows[(i % 3) * columns + j]; };
  for (std::size_t i = 0; i <= a.size(); ++i) {
    for (std::size_t j = 0; j <= b.size(); ++j) {
      if (i == 0 || j == 0) {
        cell(i, j) = i + j;
        continue;
      }
      const bool same = lowerAscii(a[i - 1]) == lowerAscii(b[j - 1]);
      std::size_t best = std::min({cell(i - 1, j) + 1, cell(i, j - 1) + 1, cell(i - 1, j - 1) + (same ? 0 : 1)});
      if (i > 1 && j > 1 && lowerAscii(a[i - 1]) == lowerAscii(b[j - 2]) &&
          lowerAscii(a[i - 2]) == lowerAscii(b[j - 1]))
        best = std::min(best, cell(i - 2, j - 2) + 1);
      cell(i, j) = best;
    }
  }
  return cell(a.size(), b.size());
}

}  // namespace

char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

void ClosestName::offer(std::string_view name, std::size_t significant) {
  const std::size_t longer = std::max(typed_.size(), name.size());
  if (longer - std::min(typed_.size(), name.size()) > kMostEdits) return;
  const std::size_t edits = editDistance(typed_, name);
  if (edits > kMostEdits || edits > significant / 2) return;
  if (!best_ || edits < bestEdits_) {
    best_ = name;
    bestEdits_ = edits;
  }
}

std::string typedNameKey(std::string_view text) {
  std::string key;
  key.reserve(text.size());
  bool blank = false;
  for (const char c : text) {
    if (kBlanks.find(c) != std::string_view::npos) {
      blank = !key.empty();
      continue;
    }
    if (blank) key += ' ';
    blank = false;
    key += lowerAscii(c);
  }
  return key;
}

}  // namespace quorlc
