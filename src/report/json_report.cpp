/*
 * Builds the JSON line for a script by appending members, in call order, to one string held by
 * JsonObject. Its other member writers all end in raw, which alone places the opening brace, the
 * commas and the quotes around keys. The stream sees nothing until line adds the closing brace, so
 * a failure while the members are gathered leaves no partial object behind.
 */
#include "report/json_report.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include <quorlc/id_text.h>
#include <quorlc/known_script_ids.h>
#include <quorlc/script_type_name.h>
#include "text/json_text.h"
#include "text/text_format.h"

namespace quorlc {
namespace {

// Indexed by the numeric value of the load state, so the order here must follow the enumerators,
// and a new state needs a name of its own.
constexpr std::array<std::string_view, 4> kLoadStateNames = {"not_loaded", "header_only", "body_rejected", "loaded"};

// Collects the members in order, so that the object is written at once.
class JsonObject {
 public:
  // `value` is already JSON.
  void raw(std::string_view key, std::string_view value) {
    // Empty text marks the first member. The opening brace comes only from here, so line needs at
    // least one member before it.
    text_ += text_.empty() ? '{' : ',';
    text_ += '"';
    // Keys are not escaped, so they must hold no quote, backslash or control character.
    text_ += key;
    text_ += "\":";
    text_ += value;
  }
  void text(std::string_view key, std::string_view bytes) { raw(key, jsonString(bytes)); }
  // A text that is null when empty.
  void textOrNull(std::string_view key, std::string_view bytes) {
    raw(key, bytes.empty() ? std::string("null") : jsonString(bytes));
  }
  // The bytes as text, and beside it as hex under key + "_hex".
  void bytes(std::string_view key, std::string_view bytes) {
    text(key, bytes);
    // Hex digits need no JSON escaping, so plain quotes are enough.
    raw(std::string(key) + "_hex", '"' + hexBytes(bytes) + '"');
  }
  void number(std::string_view key, std::uint64_t value) { raw(key, std::to_string(value)); }

  std::string line() const { return text_ + "}\n"; }

 private:
  std::string text_;
};

}  // namespace

void printJsonReport(const CompiledScript& script, std::ostream& out) {
  JsonObject object;
  object.bytes("path", script.path());
  object.text("load_state", kLoadStateNames[static_cast<std::size_t>(script.loadState())]);
  object.textOrNull("warning", script.loadFailure());
  object.number("magic_flags", script.magicFlags());
  object.bytes("name", script.name());
  object.number("type", script.type());
  object.text("type_name", scriptTypeName(script));
  object.textOrNull("id", scriptIdText(script));
  object.textOrNull("hex_id", scriptIdHex(script));
  object.textOrNull("role", scriptRole(script));
  object.number("global_memory_size", script.globalMemorySize());
  object.bytes("read_only_memory", script.readOnlyMemory());
  object.number("code_size", script.code().size());
  object.number("state_count", script.stateTable().size());
  object.number("command_count", script.commandTable().size());
  object.number("event_count", script.eventTable().size());
  object.number("function_ref_count", script.functionRefs().size());
  out << object.line();
}

}  // namespace quorlc
