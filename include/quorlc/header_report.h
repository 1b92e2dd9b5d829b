#pragma once

#include <ostream>

#include <quorlc/compiled_script.h>
#include <quorlc/export.h>

namespace quorlc {

// Writes the header report of `script` to `out`: a banner, the path, flags,
// name, type, identity and global memory size, then the read-only memory with
// backslash escapes. A script that did not load whole is reported from what
// was read; the rest shows its initial values.
QUORLC_EXPORT void printHeaderReport(const CompiledScript& script, std::ostream& out);

}  // namespace quorlc
