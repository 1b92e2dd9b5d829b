#pragma once

#include <string>

#include <quorlc/compiled_script.h>

namespace quorlc {

// Why the C interface refuses to save `script` with `flags`, in one line, or
// the empty text when it may save. A script that did not load whole would be
// written as far as it was read, losing the rest of its file, so it is saved
// only when the flags ask to write what was read.
std::string saveRefusal(const CompiledScript& script, unsigned flags);

}  // namespace quorlc
