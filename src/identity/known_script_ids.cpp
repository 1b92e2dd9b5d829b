/*
 * Looks up the table of known script IDs by option, by ID bytes or by role, and reads or replaces
 * the ID of a script. The three finders scan kKnownScriptIds from the front, so the first match
 * wins, and they return a pointer into that table or nullptr. scriptRole builds on the lookup by
 * bytes.
 */
#include <quorlc/known_script_ids.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <string>

#include "text/close_name.h"

namespace quorlc {

// An entry without an option matches nothing here, not even an empty `option`, because an empty
// optional never equals a value.
const KnownScriptId* findKnownScriptId(std::string_view option) {
  const auto found = std::find_if(kKnownScriptIds.begin(), kKnownScriptIds.end(),
                                  [option](const KnownScriptId& entry) { return entry.option == option; });
  return found == kKnownScriptIds.end() ? nullptr : &*found;
}

const KnownScriptId* findKnownScriptIdByBytes(std::string_view id) {
  const auto found = std::find_if(kKnownScriptIds.begin(), kKnownScriptIds.end(),
                                  [id](const KnownScriptId& entry) { return entry.bytes == id; });
  return found == kKnownScriptIds.end() ? nullptr : &*found;
}

const KnownScriptId* findKnownScriptIdByRole(std::string_view role) {
  // Both sides go through typedNameKey, so spellings that share a key match.
  const std::string key = typedNameKey(role);
  const auto found = std::find_if(kKnownScriptIds.begin(), kKnownScriptIds.end(),
                                  [&key](const KnownScriptId& entry) { return typedNameKey(entry.role) == key; });
  return found == kKnownScriptIds.end() ? nullptr : &*found;
}

std::optional<std::string_view> closeKnownRole(std::string_view text) {
  const std::string typed = typedNameKey(text);
  ClosestName closest(typed);
  for (const KnownScriptId& entry : kKnownScriptIds) closest.offer(entry.role);
  // An option's name counts after its dashes, as on the command line.
  for (const KnownScriptId& entry : kKnownScriptIds)
    if (entry.option) closest.offer(*entry.option, entry.option->size() - entry.option->find_first_not_of('-'));
  return closest.best();
}

// An ID of the wrong size gives an empty role; one of the right size that the table lacks gives
// kUnknownRole.
std::string_view scriptRole(const CompiledScript& script) {
  if (script.id().size() != kScriptIdSize) return {};
  const KnownScriptId* entry = findKnownScriptIdByBytes(script.id());
  return entry ? entry->role : kUnknownRole;
}

void setScriptId(CompiledScript& script, const KnownScriptId& entry) { script.setId(ScriptId(entry.bytes)); }

void randomizeScriptId(CompiledScript& script) {
  if (script.id().size() != kScriptIdSize) return;
  ScriptId id(kScriptIdSize, '\0');
  {
    // The C library may keep the generator's state unguarded, so concurrent
    // draws would race; under the lock one identity takes 16 successive draws.
    static std::mutex generator;
    const std::lock_guard lock(generator);
    // RAND_MAX is at least 32767, so the low eight bits are there to take: a draw of 0x1234 gives
    // the byte 0x34.
    for (char& byte : id) byte = static_cast<char>(std::rand() & 0xFF);
  }
  script.setId(std::move(id));
}

}  // namespace quorlc
