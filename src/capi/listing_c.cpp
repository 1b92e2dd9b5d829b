// The C interface to the listing in parts: its line count and line ranges
// from the index the handle keeps, and the whole listing streamed to the
// caller's function.
#include <quorlc/quorlc.h>

#include <string>
#include <string_view>

#include <quorlc/listing_index.h>
#include <quorlc/listing_printer.h>
#include "capi/caller_memory.h"
#include "capi/guarded_call.h"
#include "capi/script_handle.h"

namespace quorlc {
namespace {

quorlc_status missing(std::string_view function, std::string_view argument) {
  return failWith(QUORLC_ERROR_ARGUMENT, std::string(function) + ": " + std::string(argument) + " is NULL");
}

// QUORLC_OK for a listing of the whole code; QUORLC_ERROR_LISTING with the
// reason for one that stops at an instruction running past it.
quorlc_status listingStatus(const quorlc_script& script, const std::string& error) {
  if (error.empty()) return QUORLC_OK;
  return failWith(QUORLC_ERROR_LISTING, script.script.path() + ": " + error);
}

}  // namespace
}  // namespace quorlc

using namespace quorlc;

quorlc_status quorlc_listing_line_count(const quorlc_script* script, uint64_t* count) {
  return guardedCall([&] {
    if (count == nullptr) return missing("quorlc_listing_line_count", "count");
    *count = 0;
    if (script == nullptr) return missing("quorlc_listing_line_count", "script");
    const ListingIndex& index = script->listingIndex.get(script->script);
    *count = index.lineCount();
    return listingStatus(*script, index.error());
  });
}

quorlc_status quorlc_listing_lines(const quorlc_script* script, uint64_t first, uint64_t count, char** text,
                                   size_t* length) {
  return guardedCall([&] {
    if (text == nullptr) return missing("quorlc_listing_lines", "text");
    *text = nullptr;
    if (length != nullptr) *length = 0;
    if (script == nullptr) return missing("quorlc_listing_lines", "script");
    const ListingIndex& index = script->listingIndex.get(script->script);
    std::string lines;
    ListingPrinter::streamLines(script->script, index, first, count, [&](std::string_view piece) {
      lines += piece;
      return true;
    });
    *text = copyForCaller(lines);
    if (length != nullptr) *length = lines.size();
    return listingStatus(*script, index.error());
  });
}

quorlc_status quorlc_listing_stream(const quorlc_script* script, quorlc_write_fn write, void* context) {
  return guardedCall([&] {
    if (write == nullptr) return missing("quorlc_listing_stream", "write");
    if (script == nullptr) return missing("quorlc_listing_stream", "script");
    const ListingPrinter::StreamResult streamed =
        ListingPrinter::stream(script->script, [&](std::string_view piece) {
          return write(context, piece.data(), piece.size()) == 0;
        });
    if (streamed.stopped) return failWith(QUORLC_ERROR_STOPPED, "quorlc_listing_stream: stopped by the write function");
    return listingStatus(*script, streamed.error);
  });
}
