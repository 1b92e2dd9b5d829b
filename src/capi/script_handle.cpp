/*
 * Derives a handle's texts from its script and renews the id texts when setId changes the id.
 */
#include "capi/script_handle.h"

#include <utility>

#include <quorlc/id_text.h>
#include <quorlc/script_type_name.h>

quorlc_script::quorlc_script(quorlc::CompiledScript loaded, bool fromFile)
    : script(std::move(loaded)),
      fromFile(fromFile),
      idText(quorlc::scriptIdText(script)),
      idHex(quorlc::scriptIdHex(script)),
      typeName(quorlc::scriptTypeName(script)) {}

void quorlc_script::setId(quorlc::ScriptId id) {
  std::string text = quorlc::scriptIdText(id);
  std::string hex = quorlc::scriptIdHex(id);
  // Moves `id` only after both texts were made from it; the swaps below cannot throw.
  script.setId(std::move(id));
  idText.swap(text);
  idHex.swap(hex);
}
