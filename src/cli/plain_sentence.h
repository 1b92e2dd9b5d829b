#pragma once

#include <string>
#include <string_view>

#include <quorlc/compiled_script.h>

namespace quorlc {

// The sentence that someone who dropped a file reads first when it did not
// load whole, in the words of the inspector page: the file could not be read,
// is not a compiled script, or gave only its header. Empty for a script that
// loaded whole.
std::string_view plainSentence(const CompiledScript& script);

// Why the script did not load whole, for the warning line: the load's reason,
// led for a file that holds no script by the same plain words
// ("this is not a compiled QuorlC script (no zlib stream ...)").
std::string loadWarning(const CompiledScript& script);

// The same in a few words, for the summary after several files: "could not
// be read", "not a compiled QuorlC script" or "damaged: not changed". Empty
// for a script that loaded whole.
std::string_view plainLoadResult(const CompiledScript& script);

}  // namespace quorlc
