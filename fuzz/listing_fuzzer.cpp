// Lists code with entry labels and function refs, all taken from the input
// (see decodeListingInput) and loaded through a script file. The only failure
// allowed is the out-of-range error of a listing the code cannot satisfy;
// anything else escapes and is reported. Listings that succeed must agree: the
// whole code lists as the range from 0 to its end, and a range split at a
// position lists as its two parts. The listing's index counts the lines of the
// whole listing (or of what decodes), and a range of lines found through it is
// those lines of the whole listing.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "fuzz_input.h"
#include <quorlc/compiled_script.h>
#include <quorlc/listing_index.h>
#include <quorlc/listing_printer.h>

namespace {

std::optional<std::string> listRange(const quorlc::CompiledScript& script, std::uint32_t start, std::uint32_t end) {
  try {
    return quorlc::ListingPrinter::renderRange(script, start, end);
  } catch (const std::out_of_range&) {
    return std::nullopt;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto input = quorlc::fuzz::decodeListingInput(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!input) return 0;
  const std::string file =
      quorlc::fuzz::scriptFile(quorlc::fuzz::headerContent("listing"), quorlc::fuzz::listingBodyContent(*input));
  const auto script = quorlc::CompiledScript::fromBytes("listing.qcs", file);
  if (script.loadState() != quorlc::LoadState::Loaded || script.code() != input->code) std::abort();

  const auto length = static_cast<std::uint32_t>(script.code().size());
  std::optional<std::string> whole;
  try {
    whole = quorlc::ListingPrinter::render(script);
  } catch (const std::out_of_range&) {
  }
  if (whole != listRange(script, 0, length)) std::abort();

  const quorlc::ListingPrinter::Result partial = quorlc::ListingPrinter::tryRender(script);
  const quorlc::ListingIndex index(script);
  const auto lines = static_cast<std::uint64_t>(std::count(partial.text.begin(), partial.text.end(), '\n'));
  if (index.lineCount() != lines || index.error() != partial.error) std::abort();
  // The range's numbers, read as lines: a first line anywhere up to just past the end.
  const std::uint64_t first = input->rangeStart % (lines + 2);
  const std::uint64_t count = input->rangeEnd % 64;
  std::string range;
  quorlc::ListingPrinter::streamLines(script, index, first, count, [&](std::string_view piece) {
    range += piece;
    return true;
  });
  std::size_t begin = 0;
  for (std::uint64_t line = 0; line < first && begin < partial.text.size(); ++line)
    begin = partial.text.find('\n', begin) + 1;
  std::size_t end = begin;
  for (std::uint64_t line = 0; line < count && end < partial.text.size(); ++line)
    end = partial.text.find('\n', end) + 1;
  if (range != partial.text.substr(std::min(begin, partial.text.size()), end - begin)) std::abort();

  const std::uint32_t start = input->rangeStart;
  const std::uint32_t split = input->rangeEnd;
  const auto head = listRange(script, start, split);
  const auto tail = listRange(script, split, length);
  if (head && tail && listRange(script, start, length) != *head + *tail) std::abort();
  return 0;
}
