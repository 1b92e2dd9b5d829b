#include <quorlc/id_text.h>

#include <array>
#include <cstdint>
#include <span>

#include "text/text_format.h"

namespace quorlc {
namespace {

// The byte positions of each group of the named form: the first three fields
// are stored least significant byte first, the last two as a run of bytes.
constexpr std::array<std::uint8_t, 4> kGroup1 = {3, 2, 1, 0};
constexpr std::array<std::uint8_t, 2> kGroup2 = {5, 4};
constexpr std::array<std::uint8_t, 2> kGroup3 = {7, 6};
constexpr std::array<std::uint8_t, 2> kGroup4 = {8, 9};
constexpr std::array<std::uint8_t, 6> kGroup5 = {10, 11, 12, 13, 14, 15};
constexpr std::array<std::span<const std::uint8_t>, 5> kGroups = {kGroup1, kGroup2, kGroup3, kGroup4, kGroup5};

}  // namespace

std::string scriptIdText(const ScriptId& id) {
  if (id.size() != kScriptIdSize) return {};
  std::string text;
  for (std::span<const std::uint8_t> group : kGroups) {
    if (!text.empty()) text += '-';
    for (std::uint8_t position : group) text += hexByte(static_cast<std::uint8_t>(id[position]));
  }
  return text;
}

std::string scriptIdText(const CompiledScript& script) { return scriptIdText(script.id()); }

std::string scriptIdHex(const ScriptId& id) { return id.size() == kScriptIdSize ? hexBytes(id) : std::string(); }

std::string scriptIdHex(const CompiledScript& script) { return scriptIdHex(script.id()); }

}  // namespace quorlc
