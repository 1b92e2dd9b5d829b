#pragma once

#include <cstdint>
#include <string>

#include <quorlc/compiled_script.h>

namespace quorlc {

// The name of a script type code: "unit" to "transporter" for the codes 1 to
// 16, "unknown" directly followed by the decimal code for any other.
std::string scriptTypeName(std::uint32_t type);
std::string scriptTypeName(const CompiledScript& script);

}  // namespace quorlc
