#pragma once

#include <ostream>

#include <quorlc/compiled_script.h>

namespace quorlc {

// Writes everything the header report, the identity texts and the role say
// about `script` as one JSON object on one line, then a line break, for
// programs that run the tool. Keys, in order: path, path_hex, load_state
// ("not_loaded", "header_only", "body_rejected", "loaded"), warning (the load
// failure or null), magic_flags, name, name_hex, type, type_name, id, hex_id
// and role (null where the identity is not 16 bytes long),
// global_memory_size, read_only_memory, read_only_memory_hex, code_size,
// state_count, command_count, event_count and function_ref_count. Texts are
// written as jsonString does; the *_hex keys give the exact bytes. Throws
// what `out` throws, as printHeaderReport does.
void printJsonReport(const CompiledScript& script, std::ostream& out);

}  // namespace quorlc
