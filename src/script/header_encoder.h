#pragma once

#include <cstdint>
#include <string>

#include <quorlc/compiled_script.h>

namespace quorlc {

// The fields of a header stream in file order.
struct ScriptHeader {
  std::uint32_t magicFlags = CompiledScript::kSavedMagicFlags;
  std::string name{};
  std::uint32_t type = 0;  // written only when magicFlags has the type-present bit
  ScriptId id{};
};

// The content of a header stream holding `header`: the inverse of the loader's
// header reading. Throws std::length_error for a name of more than 255 bytes.
std::string encodeHeader(const ScriptHeader& header);

}  // namespace quorlc
