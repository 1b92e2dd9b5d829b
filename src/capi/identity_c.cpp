// The C interface to identities and roles: the known entries, a script's
// role, and giving a script another identity or name.
#include <quorlc/quorlc.h>

#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include <quorlc/known_script_ids.h>
#include "capi/guarded_call.h"
#include "capi/script_handle.h"

namespace quorlc {
namespace {

// Role and option texts are handed to C callers as zero-terminated texts,
// which they are because each is a whole string literal.
constexpr bool textsEndInZero() {
  for (const KnownScriptId& entry : kKnownScriptIds) {
    if (entry.role.data()[entry.role.size()] != '\0') return false;
    if (entry.option && entry.option->data()[entry.option->size()] != '\0') return false;
  }
  return true;
}
static_assert(textsEndInZero());

// As the command line: a partly read script is not given an identity or a
// name that would invite saving it. The command line has already warned with
// the load's reason; a caller here may not have asked for it, so the refusal
// ends with it.
quorlc_status refuseUnlessLoaded(const quorlc_script& script, std::string_view what) {
  if (script.script.loadState() == LoadState::Loaded) return QUORLC_OK;
  return failWith(QUORLC_ERROR_REFUSED, script.script.loadCause(),
                  script.script.path() + ": not a complete compiled script; " + std::string(what) +
                      " not changed: " + script.script.loadFailure());
}

quorlc_status nullArgument(std::string_view function, std::string_view argument) {
  return failWith(QUORLC_ERROR_ARGUMENT, std::string(function) + ": " + std::string(argument) + " is NULL");
}

// The refusal of a role that no entry has, with the closest one as a suggestion.
quorlc_status unknownRole(std::string_view role) {
  std::string message = "unknown role \"" + std::string(role) + "\"";
  if (const std::optional<std::string_view> meant = closeKnownRole(role))
    message += "; did you mean \"" + std::string(*meant) + "\"?";
  return failWith(QUORLC_ERROR_ARGUMENT, Cause::UnknownRole, message);
}

}  // namespace
}  // namespace quorlc

using namespace quorlc;

quorlc_size_t quorlc_known_id_count(void) {
  clearLastError();
  return kKnownScriptIdCount;
}

const char* quorlc_known_id_option(quorlc_size_t index) {
  clearLastError();
  if (index >= kKnownScriptIdCount || !kKnownScriptIds[index].option) return nullptr;
  return kKnownScriptIds[index].option->data();
}

quorlc_status quorlc_known_id(quorlc_size_t index, unsigned char bytes[16], const char** role, const char** option) {
  return guardedCall([&] {
    if (index >= kKnownScriptIdCount)
      return failWith(QUORLC_ERROR_ARGUMENT, "quorlc_known_id: index " + std::to_string(index) + " is past the last entry");
    const KnownScriptId& entry = kKnownScriptIds[index];
    if (bytes != nullptr) std::memcpy(bytes, entry.bytes.data(), kScriptIdSize);
    if (role != nullptr) *role = entry.role.data();
    if (option != nullptr) *option = entry.option ? entry.option->data() : nullptr;
    return QUORLC_OK;
  });
}

const char* quorlc_role_of_id(const unsigned char id[16]) {
  clearLastError();
  if (id == nullptr) return nullptr;
  const KnownScriptId* entry = findKnownScriptIdByBytes(std::string_view(reinterpret_cast<const char*>(id), kScriptIdSize));
  return entry == nullptr ? kUnknownRole.data() : entry->role.data();
}

quorlc_status quorlc_set_known_id(quorlc_script* script, const char* option) {
  return guardedCall([&] {
    if (script == nullptr) return nullArgument("quorlc_set_known_id", "script");
    if (option == nullptr) return nullArgument("quorlc_set_known_id", "option");
    const KnownScriptId* entry = findKnownScriptId(option);
    if (entry == nullptr)
      return failWith(QUORLC_ERROR_ARGUMENT, Cause::UnknownRole,
                      std::string("unknown identity option \"") + option + "\"");
    if (const quorlc_status refused = refuseUnlessLoaded(*script, "identity"); refused != QUORLC_OK) return refused;
    script->setId(ScriptId(entry->bytes));
    return QUORLC_OK;
  });
}

quorlc_status quorlc_role(const quorlc_script* script, const char** text, quorlc_size_t* length) {
  return guardedCall([&] {
    if (text == nullptr) return nullArgument("quorlc_role", "text");
    *text = "";
    if (length != nullptr) *length = 0;
    if (script == nullptr) return nullArgument("quorlc_role", "script");
    // Every role text is a whole literal, so its view is zero-terminated.
    const std::string_view role = scriptRole(script->script);
    if (!role.empty()) *text = role.data();
    if (length != nullptr) *length = role.size();
    return QUORLC_OK;
  });
}

quorlc_status quorlc_set_role(quorlc_script* script, const char* role) {
  return guardedCall([&] {
    if (script == nullptr) return nullArgument("quorlc_set_role", "script");
    if (role == nullptr) return nullArgument("quorlc_set_role", "role");
    const KnownScriptId* entry = findKnownScriptIdByRole(role);
    if (entry == nullptr) entry = findKnownScriptId(role);
    if (entry == nullptr) return unknownRole(role);
    if (const quorlc_status refused = refuseUnlessLoaded(*script, "identity"); refused != QUORLC_OK) return refused;
    script->setId(ScriptId(entry->bytes));
    return QUORLC_OK;
  });
}

quorlc_status quorlc_set_id(quorlc_script* script, const unsigned char id[16]) {
  return guardedCall([&] {
    if (script == nullptr) return nullArgument("quorlc_set_id", "script");
    if (id == nullptr) return nullArgument("quorlc_set_id", "id");
    if (const quorlc_status refused = refuseUnlessLoaded(*script, "identity"); refused != QUORLC_OK) return refused;
    script->setId(ScriptId(reinterpret_cast<const char*>(id), kScriptIdSize));
    return QUORLC_OK;
  });
}

quorlc_status quorlc_set_name(quorlc_script* script, const char* name, quorlc_size_t length) {
  return guardedCall([&] {
    if (script == nullptr) return nullArgument("quorlc_set_name", "script");
    if (name == nullptr && length != 0) return nullArgument("quorlc_set_name", "name");
    // The header gives the name a one-byte length.
    if (length > 255)
      return failWith(QUORLC_ERROR_ARGUMENT, Cause::ScriptNameTooLong,
                      "quorlc_set_name: a name of " + std::to_string(length) +
                          " bytes is longer than the 255 a script file holds");
    if (const quorlc_status refused = refuseUnlessLoaded(*script, "name"); refused != QUORLC_OK) return refused;
    script->script.setName(std::string(name == nullptr ? "" : name, length));
    return QUORLC_OK;
  });
}
