// Decodes arbitrary bytes as a zlib stream and compares the result with the
// one-call decode it replaces: uncompress into a buffer of 1024 bytes, doubled
// and decoded again while the buffer is too small. Both must agree on success
// and on the content, whatever the starting capacity. Inputs whose content
// would pass kMaxReferenceContent are skipped, so that the reference cannot
// take the machine.
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "format/compression.h"

namespace {

constexpr uLong kMaxReferenceContent = 16u << 20;
constexpr uLong kReferenceInitialCapacity = 1024;

struct Reference {
  bool decoded = false;
  std::string content;
};

// nullopt when the content would need more than kMaxReferenceContent bytes.
std::optional<Reference> referenceDecode(std::string_view input) {
  for (uLong capacity = kReferenceInitialCapacity; capacity <= kMaxReferenceContent; capacity *= 2) {
    const auto buffer = std::make_unique_for_overwrite<Bytef[]>(capacity);  // uncompress fills what it reports
    uLongf length = capacity;
    const int result = uncompress(buffer.get(), &length, reinterpret_cast<const Bytef*>(input.data()),
                                  static_cast<uLong>(input.size()));
    if (result == Z_BUF_ERROR) continue;
    Reference reference;
    reference.decoded = result == Z_OK;
    if (reference.decoded) reference.content.assign(reinterpret_cast<const char*>(buffer.get()), length);
    return reference;
  }
  return std::nullopt;
}

void checkAgainst(const Reference& reference, std::string_view input, std::uint32_t initialCapacity) {
  const std::string untouched = "left as it was";
  std::string output = untouched;
  const bool decoded = quorlc::decompressString(input, output, initialCapacity);
  if (decoded != reference.decoded) std::abort();
  if (output != (decoded ? reference.content : untouched)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::optional<Reference> reference = referenceDecode(input);
  if (!reference) return 0;
  checkAgainst(*reference, input, quorlc::kInitialDecompressCapacity);
  // The capacity only sizes the first buffer; a tiny one makes the output grow
  // through many pieces.
  checkAgainst(*reference, input, 1);
  return 0;
}
