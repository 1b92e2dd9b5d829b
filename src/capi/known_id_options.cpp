#include "capi/known_id_options.h"

namespace quorlc {
namespace {

// The options are handed to C callers as zero-terminated texts, which they
// are because each is a whole string literal.
constexpr bool optionsEndInZero() {
  for (const KnownScriptId& entry : kKnownScriptIds) {
    if (entry.option && entry.option->data()[entry.option->size()] != '\0') return false;
  }
  return true;
}
static_assert(optionsEndInZero());

}  // namespace

const KnownScriptId* knownIdOption(std::size_t index) {
  for (const KnownScriptId& entry : kKnownScriptIds) {
    if (!entry.option) continue;
    if (index == 0) return &entry;
    --index;
  }
  return nullptr;
}

}  // namespace quorlc
