#pragma once

#include <string>

#include <quorlc/compiled_script.h>
#include "capi/listing_index_cache.h"

// The script behind a handle of the C interface, with the texts the handle
// hands out. They are made when the script is opened or changed, so reading
// a handle writes nothing (but the listing's index, made once under its own
// lock) and threads may read one handle at once.
struct quorlc_script {
  explicit quorlc_script(quorlc::CompiledScript loaded);

  // Gives the script `id` and its texts; when this throws, the handle is as
  // it was.
  void setId(quorlc::ScriptId id);

  quorlc::CompiledScript script;
  std::string idText;
  std::string idHex;
  std::string typeName;
  // Made on the first request for a range of the listing's lines.
  quorlc::ListingIndexCache listingIndex;
};
