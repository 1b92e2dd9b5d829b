/*
 * Matches a mistyped argument against the options the tool knows, for the hints runCli writes. The
 * printing options and the table's setting options pass through one visitor, so exact tests and
 * closeness tests see the same set in the same order. Help requests are matched separately, by
 * whole word.
 */
#include "cli/option_hint.h"

#include <algorithm>
#include <array>

#include <quorlc/known_script_ids.h>

#include "text/close_name.h"

namespace quorlc {
namespace {

constexpr std::array<std::string_view, 5> kPrintingOptions = {"--id", "--hexid", "--role", "--listing", "--json"};
// Help requests as programs of other systems and habits take them, in lower case.
constexpr std::array<std::string_view, 8> kHelpRequests = {"--help", "-help", "-h", "/help", "/h", "/?", "-?", "--?"};
// Matched with case, the same three that asksForHelp in run_cli.cpp accepts.
constexpr std::array<std::string_view, 3> kUsageRequests = {"--help", "-h", "/?"};
// What the first argument can be instead of the script's path.
constexpr std::array<std::string_view, 2> kFirstPlaceOptions = {"--help", "--version"};

template <typename Visit>
void forEachOption(Visit visit) {
  // This order settles ties between equally close options.
  for (const std::string_view option : kPrintingOptions) visit(option);
  for (const KnownScriptId& entry : kKnownScriptIds)
    if (entry.option) visit(*entry.option);
}

bool sameButForCase(std::string_view a, std::string_view b) {
  // Sizes are compared first because std::equal reads as many characters of b as a has.
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lowerAscii(x) == lowerAscii(y); });
}

void offerOption(ClosestName& closest, std::string_view option) {
  // The length without dashes, 2 for --id, limits the edits allowed; an option needs a character
  // other than a dash.
  closest.offer(option, option.size() - option.find_first_not_of('-'));
}

}  // namespace

std::optional<std::string_view> closeOption(std::string_view parameter) {
  ClosestName closest(parameter);
  forEachOption([&](std::string_view option) { offerOption(closest, option); });
  return closest.best();
}

std::optional<std::string_view> closeFirstOption(std::string_view argument) {
  ClosestName closest(argument);
  for (const std::string_view option : kFirstPlaceOptions) offerOption(closest, option);
  forEachOption([&](std::string_view option) { offerOption(closest, option); });
  return closest.best();
}

bool isOption(std::string_view argument) {
  bool found = false;
  forEachOption([&](std::string_view option) { found = found || option == argument; });
  return found;
}

bool looksLikeHelpRequest(std::string_view argument) {
  const auto is = [argument](std::string_view request) { return argument == request; };
  const auto like = [argument](std::string_view request) { return sameButForCase(argument, request); };
  // "--Help" passes, since it matches only without regard to case; "--help" is in both lists and
  // fails.
  return std::any_of(kHelpRequests.begin(), kHelpRequests.end(), like) &&
         std::none_of(kUsageRequests.begin(), kUsageRequests.end(), is);
}

}  // namespace quorlc
