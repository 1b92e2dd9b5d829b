#pragma once

#include <string_view>

#include <quorlc/compiled_script.h>

namespace quorlc {

// The sentence that someone who dropped a file reads first when it did not
// load whole, in the words of the inspector page: the file could not be read,
// is not a compiled script, or gave only its header. Empty for a script that
// loaded whole.
std::string_view plainSentence(const CompiledScript& script);

}  // namespace quorlc
