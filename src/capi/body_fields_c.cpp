// The C interface to the body's fields: sizes and bytes the handle keeps,
// and the tables item by item.
#include <quorlc/quorlc.h>

#include <algorithm>
#include <iterator>
#include <string>

#include "capi/guarded_call.h"
#include "capi/script_handle.h"

namespace quorlc {
namespace {

// Fails for a missing script or an index past the end of a table of `count`.
quorlc_status checkItem(const char* function, const quorlc_script* script, std::size_t index, std::size_t count) {
  // The null test comes first because the count functions give 0 for a null script; with the tests
  // swapped, a missing script would be reported as an index past the end.
  if (script == nullptr) return failWith(QUORLC_ERROR_ARGUMENT, std::string(function) + ": script is NULL");
  // Valid indexes run from 0 to count - 1: with a count of 3, index 2 passes and 3 fails. An empty
  // table refuses even index 0.
  if (index >= count)
    return failWith(QUORLC_ERROR_ARGUMENT, std::string(function) + ": index " + std::to_string(index) + " is past the last of " +
                                               std::to_string(count));
  return QUORLC_OK;
}

// Lets a caller pass NULL for a result it does not want.
void give(uint32_t* out, std::uint32_t value) {
  if (out != nullptr) *out = value;
}

}  // namespace
}  // namespace quorlc

using namespace quorlc;

// A null script gives 0 and leaves no last error, so the result alone does not tell it from a
// script whose size is 0.
quorlc_uint32_t quorlc_global_memory_size(const quorlc_script* script) {
  clearLastError();
  return script == nullptr ? 0 : script->script.globalMemorySize();
}

const char* quorlc_read_only_memory(const quorlc_script* script, quorlc_size_t* length) {
  clearLastError();
  // The length counts zero bytes inside the memory too, where strlen on the returned pointer would
  // stop at the first one.
  if (length != nullptr) *length = script == nullptr ? 0 : script->script.readOnlyMemory().size();
  return script == nullptr ? "" : script->script.readOnlyMemory().c_str();
}

const unsigned char* quorlc_code(const quorlc_script* script, quorlc_size_t* length) {
  clearLastError();
  // An empty view may hold a null data pointer, so empty code is answered with this byte instead.
  // It is static because the pointer must outlive the call.
  static const unsigned char kNoCode[1] = {0};
  const std::string_view code = script == nullptr ? std::string_view() : script->script.code();
  if (length != nullptr) *length = code.size();
  return code.empty() ? kNoCode : reinterpret_cast<const unsigned char*>(code.data());
}

quorlc_size_t quorlc_state_count(const quorlc_script* script) {
  clearLastError();
  return script == nullptr ? 0 : script->script.stateTable().size();
}

quorlc_status quorlc_state(const quorlc_script* script, quorlc_size_t index, quorlc_uint32_t* entry) {
  return guardedCall([&] {
    // The count function clears the last error, which does no harm here: it runs as an argument,
    // before checkItem can store a message. Called after a failure, it would wipe the reason.
    if (const quorlc_status status = checkItem("quorlc_state", script, index, quorlc_state_count(script)); status != QUORLC_OK)
      return status;
    give(entry, script->script.stateTable()[index]);
    return QUORLC_OK;
  });
}

quorlc_size_t quorlc_command_count(const quorlc_script* script) {
  clearLastError();
  return script == nullptr ? 0 : script->script.commandTable().size();
}

quorlc_status quorlc_command(const quorlc_script* script, quorlc_size_t index, quorlc_uint32_t* entry,
                             quorlc_uint32_t extra[4]) {
  return guardedCall([&] {
    if (const quorlc_status status = checkItem("quorlc_command", script, index, quorlc_command_count(script));
        status != QUORLC_OK)
      return status;
    const CommandEntry& command = script->script.commandTable()[index];
    give(entry, command.entry);
    // The compiler treats `extra[4]` as a plain pointer, so the caller must provide the room for
    // the copy.
    if (extra != nullptr) std::copy(command.extra.begin(), command.extra.end(), extra);
    return QUORLC_OK;
  });
}

quorlc_size_t quorlc_event_count(const quorlc_script* script) {
  clearLastError();
  return script == nullptr ? 0 : script->script.eventTable().size();
}

quorlc_status quorlc_event(const quorlc_script* script, quorlc_size_t index, quorlc_uint32_t* entry) {
  return guardedCall([&] {
    if (const quorlc_status status = checkItem("quorlc_event", script, index, quorlc_event_count(script)); status != QUORLC_OK)
      return status;
    // A stored 0 is handed over like any other value; only the status tells success from failure.
    give(entry, script->script.eventTable()[index]);
    return QUORLC_OK;
  });
}

quorlc_size_t quorlc_function_ref_count(const quorlc_script* script) {
  clearLastError();
  return script == nullptr ? 0 : script->script.functionRefs().size();
}

quorlc_status quorlc_function_ref(const quorlc_script* script, quorlc_size_t index, quorlc_uint32_t* position,
                                  quorlc_uint32_t* function) {
  return guardedCall([&] {
    if (const quorlc_status status = checkItem("quorlc_function_ref", script, index, quorlc_function_ref_count(script));
        status != QUORLC_OK)
      return status;
    // The index is a position in iteration order, not a key. checkItem has bounded it, so the step
    // from begin() stays short of end() and the pair can be read.
    const auto ref = std::next(script->script.functionRefs().begin(), static_cast<std::ptrdiff_t>(index));
    give(position, ref->first);
    give(function, ref->second);
    return QUORLC_OK;
  });
}
