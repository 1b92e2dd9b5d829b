#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <quorlc/compiled_script.h>
#include <quorlc/listing_index.h>
#include <quorlc/listing_printer.h>

namespace quorlc {

// The lines of a listing that reach the sink: the first `skip` lines are left
// out, and the listing ends once `limit` lines were handed over.
struct LineWindow {
  std::uint64_t skip = 0;
  std::uint64_t limit = std::numeric_limits<std::uint64_t>::max();
};

// Lists the instructions from `start` up to `end` (as tryRenderRange checks
// them), the lines inside `window`, to `sink` in pieces.
ListingPrinter::StreamResult writeListing(const CompiledScript& script, std::uint64_t start, std::uint64_t end,
                                          LineWindow window, const ListingPrinter::Sink& sink);

// What decoding the whole code finds without writing it.
struct ListingCount {
  std::uint64_t lines = 0;
  std::string error;
  std::vector<ListingIndex::Point> points;  // one every `stride` instructions, from the first
};
ListingCount countListing(const CompiledScript& script, std::uint64_t stride);

}  // namespace quorlc
