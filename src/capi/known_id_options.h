#pragma once

#include <algorithm>
#include <cstddef>

#include <quorlc/known_script_ids.h>

namespace quorlc {

// The known identities that a setting option selects, in the table's order,
// which is the order of the usage text.
inline constexpr std::size_t kKnownIdOptionCount = static_cast<std::size_t>(
    std::count_if(kKnownScriptIds.begin(), kKnownScriptIds.end(), [](const KnownScriptId& entry) { return entry.option.has_value(); }));

// The entry of the option at `index`, or nullptr past the last one.
const KnownScriptId* knownIdOption(std::size_t index);

}  // namespace quorlc
