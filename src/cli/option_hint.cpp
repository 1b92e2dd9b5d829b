#include "cli/option_hint.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include <quorlc/known_script_ids.h>

namespace quorlc {
namespace {

constexpr std::array<std::string_view, 5> kPrintingOptions = {"--id", "--hexid", "--role", "--listing", "--json"};
// Help requests as programs of other systems and habits take them, in lower case.
constexpr std::array<std::string_view, 8> kHelpRequests = {"--help", "-help", "-h", "/help", "/h", "/?", "-?", "--?"};
constexpr std::array<std::string_view, 3> kUsageRequests = {"--help", "-h", "/?"};
constexpr std::size_t kMostEdits = 2;

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Edits that turn `a` into `b`, ignoring case: letters added, dropped or
// changed, and neighbours swapped. Only called when the lengths differ by at
// most kMostEdits, so a long argument costs no more than a short one.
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
      const bool same = lower(a[i - 1]) == lower(b[j - 1]);
      std::size_t best = std::min({cell(i - 1, j) + 1, cell(i, j - 1) + 1, cell(i - 1, j - 1) + (same ? 0 : 1)});
      if (i > 1 && j > 1 && lower(a[i - 1]) == lower(b[j - 2]) && lower(a[i - 2]) == lower(b[j - 1]))
        best = std::min(best, cell(i - 2, j - 2) + 1);
      cell(i, j) = best;
    }
  }
  return cell(a.size(), b.size());
}

template <typename Visit>
void forEachOption(Visit visit) {
  for (const std::string_view option : kPrintingOptions) visit(option);
  for (const KnownScriptId& entry : kKnownScriptIds)
    if (entry.option) visit(*entry.option);
}

bool sameButForCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lower(x) == lower(y); });
}

}  // namespace

std::optional<std::string_view> closeOption(std::string_view parameter) {
  std::optional<std::string_view> closest;
  std::size_t closestEdits = kMostEdits + 1;
  forEachOption([&](std::string_view option) {
    const std::size_t longer = std::max(parameter.size(), option.size());
    if (longer - std::min(parameter.size(), option.size()) > kMostEdits) return;
    const std::size_t name = option.size() - option.find_first_not_of('-');
    const std::size_t edits = editDistance(parameter, option);
    if (edits <= name / 2 && edits < closestEdits) {
      closest = option;
      closestEdits = edits;
    }
  });
  return closest;
}

bool isOption(std::string_view argument) {
  bool found = false;
  forEachOption([&](std::string_view option) { found = found || option == argument; });
  return found;
}

bool looksLikeHelpRequest(std::string_view argument) {
  const auto is = [argument](std::string_view request) { return argument == request; };
  const auto like = [argument](std::string_view request) { return sameButForCase(argument, request); };
  return std::any_of(kHelpRequests.begin(), kHelpRequests.end(), like) &&
         std::none_of(kUsageRequests.begin(), kUsageRequests.end(), is);
}

}  // namespace quorlc
