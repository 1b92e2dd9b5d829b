// Lists arbitrary code, whole and over an arbitrary range: the only failure
// allowed is the out-of-range error (an operand cut off by the end of the code,
// or a range the code cannot satisfy); anything else escapes and is reported.
#include <cstdint>
#include <stdexcept>
#include <string>

#include "listing/listing_printer.h"
#include "script/compiled_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  // The first two bytes pick the range; the rest is the code.
  const std::uint32_t start = data[0];
  const std::uint32_t end = data[1];
  quorlc::CompiledScript script("");
  script.setCode(std::string(reinterpret_cast<const char*>(data + 2), size - 2));

  try {
    quorlc::ListingPrinter::renderRange(script, start, end);
  } catch (const std::out_of_range&) {
  }
  try {
    quorlc::ListingPrinter::render(script);
  } catch (const std::out_of_range&) {
  }
  return 0;
}
