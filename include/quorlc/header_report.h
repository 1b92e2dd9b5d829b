#pragma once

#include <ostream>

#include <quorlc/compiled_script.h>

namespace quorlc {

// Writes the header report of `script` to `out`: a banner, the path, flags,
// name, type, identity and global memory size, then the read-only memory with
// backslash escapes. A script that did not load whole is reported from what
// was read; the rest shows its initial values. Besides std::bad_alloc, throws
// what `out` throws on a failed write when its exceptions() are enabled
// (std::ios_base::failure), with part of the report written.
void printHeaderReport(const CompiledScript& script, std::ostream& out);

}  // namespace quorlc
