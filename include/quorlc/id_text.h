#pragma once

#include <string>

#include <quorlc/compiled_script.h>

namespace quorlc {

// The grouped 8-4-4-4-12 form of an identity read as a GUID in little-endian
// field layout ("39108dc0-71c1-11d4-ab00-00a0c96683e9"), or the empty text
// when the identity is not 16 bytes long.
std::string scriptIdText(const ScriptId& id);
std::string scriptIdText(const CompiledScript& script);

// All 32 digits of an identity in stored order, or the empty text when the
// identity is not 16 bytes long.
std::string scriptIdHex(const ScriptId& id);
std::string scriptIdHex(const CompiledScript& script);

}  // namespace quorlc
