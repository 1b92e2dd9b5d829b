/*
 * Turns a script's code into listing text, whole, by position range or by line window. Every path
 * ends in writeListing: the text-returning calls gather its pieces through a sink of their own,
 * while the streaming calls pass the caller's sink on.
 */
#include <quorlc/listing_printer.h>

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "listing/listing_walk.h"

namespace quorlc {

std::string ListingPrinter::render(const CompiledScript& script) {
  return renderRange(script, 0, static_cast<std::uint32_t>(script.code().size()));
}

std::string ListingPrinter::renderRange(const CompiledScript& script, std::uint32_t start, std::uint32_t end) {
  Result listing = tryRenderRange(script, start, end);
  // The text gathered before the error is dropped here; tryRenderRange keeps it.
  if (!listing) throw std::out_of_range(listing.error);
  return std::move(listing.text);
}

ListingPrinter::Result ListingPrinter::tryRender(const CompiledScript& script) {
  return tryRenderRange(script, 0, static_cast<std::uint32_t>(script.code().size()));
}

ListingPrinter::Result ListingPrinter::tryRenderRange(const CompiledScript& script, std::uint32_t start,
                                                      std::uint32_t end) {
  Result listing;
  StreamResult streamed = streamRange(script, start, end, [&](std::string_view piece) {
    // The piece views a buffer that is written again after this call, so it must be copied.
    listing.text += piece;
    return true;
  });
  listing.error = std::move(streamed.error);
  return listing;
}

ListingPrinter::StreamResult ListingPrinter::stream(const CompiledScript& script, const Sink& sink) {
  return streamRange(script, 0, static_cast<std::uint32_t>(script.code().size()), sink);
}

ListingPrinter::StreamResult ListingPrinter::streamRange(const CompiledScript& script, std::uint32_t start,
                                                         std::uint32_t end, const Sink& sink) {
  return writeListing(script, start, end, {}, sink);
}

ListingPrinter::StreamResult ListingPrinter::streamLines(const CompiledScript& script, const ListingIndex& index,
                                                         std::uint64_t first, std::uint64_t count, const Sink& sink) {
  // Also keeps the subtraction below from wrapping.
  if (first >= index.lineCount()) return {};
  const ListingIndex::Point& point = index.pointBefore(first);
  const LineWindow window{first - point.line, std::min(count, index.lineCount() - first)};
  return writeListing(script, point.position, script.code().size(), window, sink);
}

}  // namespace quorlc
