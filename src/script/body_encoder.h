#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <quorlc/compiled_script.h>

namespace quorlc {

// The fields of a body stream in file order. The tables are sequences written
// as given, so a body can hold what the loader folds away (a number twice, two
// references at one position) and any magic value or version.
struct ScriptBody {
  std::uint32_t magic = CompiledScript::kBodyMagic;
  std::uint32_t version = CompiledScript::kBodyVersion;
  std::uint32_t globalMemorySize = 0;
  std::string readOnlyMemory{};
  std::vector<std::uint32_t> numbers{};
  std::vector<std::pair<std::uint32_t, std::uint32_t>> functionRefs{};  // (operand position, function number)
  std::vector<std::uint32_t> states{};
  std::vector<CommandEntry> commands{};
  std::vector<std::uint32_t> events{};
  std::string code{};

  friend bool operator==(const ScriptBody&, const ScriptBody&) = default;
};

// The content of a body stream holding `body`: the inverse of the loader's
// body parsing. Throws std::length_error for a text or table whose size does
// not fit its four-byte count.
std::string encodeBody(const ScriptBody& body);

// The body fields of a loaded script, from its members in their own order.
ScriptBody bodyOf(const CompiledScript& script);

}  // namespace quorlc
