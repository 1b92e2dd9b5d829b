/*
 * Maps a script's numeric type to its name by a linear search of a fixed table. A code outside the
 * table is not an error: it gets a text made from its number, so different unknown types stay
 * distinguishable.
 */
#include <quorlc/script_type_name.h>

#include <algorithm>
#include <array>
#include <string_view>

#include "text/text_format.h"

namespace quorlc {
namespace {

struct ScriptTypeEntry {
  std::uint32_t code;
  std::string_view name;
};

constexpr std::array<ScriptTypeEntry, 16> kScriptTypes = {{
    {1, "unit"},       {2, "tank"},      {3, "sapper"},   {4, "harvester"},
    {5, "carrier"},    {6, "repairer"},  {7, "supplier"}, {8, "builder"},
    {9, "aircraft"},   {10, "civil"},    {11, "platoon"}, {12, "campaign"},
    {13, "player"},    {14, "mission"},  {15, "punit"},   {16, "transporter"},
}};

}  // namespace

std::string scriptTypeName(std::uint32_t type) {
  const auto found = std::find_if(kScriptTypes.begin(), kScriptTypes.end(),
                                  [type](const ScriptTypeEntry& entry) { return entry.code == type; });
  // Type 0, which readHeader stores when the flags announce no type field, has no entry and ends
  // up here.
  if (found == kScriptTypes.end()) return "unknown" + decimalText(type);
  return std::string(found->name);
}

std::string scriptTypeName(const CompiledScript& script) { return scriptTypeName(script.type()); }

}  // namespace quorlc
