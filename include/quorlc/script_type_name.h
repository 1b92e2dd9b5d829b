#pragma once

#include <cstdint>
#include <string>

#include <quorlc/compiled_script.h>
#include <quorlc/export.h>

namespace quorlc {

// The name of a script type code: "unit" to "transporter" for the codes 1 to
// 16, "unknown" directly followed by the decimal code for any other.
QUORLC_EXPORT std::string scriptTypeName(std::uint32_t type);
QUORLC_EXPORT std::string scriptTypeName(const CompiledScript& script);

}  // namespace quorlc
