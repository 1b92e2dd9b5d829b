// Lists code with entry labels and function refs, all taken from the input
// (see decodeListingInput) and loaded through a script file. The only failure
// allowed is the out-of-range error of a listing the code cannot satisfy;
// anything else escapes and is reported. Listings that succeed must agree: the
// whole code lists as the range from 0 to its end, and a range split at a
// position lists as its two parts.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "fuzz_input.h"
#include <quorlc/listing_printer.h>
#include <quorlc/compiled_script.h>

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

  const std::uint32_t start = input->rangeStart;
  const std::uint32_t split = input->rangeEnd;
  const auto head = listRange(script, start, split);
  const auto tail = listRange(script, split, length);
  if (head && tail && listRange(script, start, length) != *head + *tail) std::abort();
  return 0;
}
