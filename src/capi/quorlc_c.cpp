// The C interface: each function checks its arguments, runs the C++ library
// through guardedCall so that no exception leaves it, and hands out either
// texts the handle keeps or memory the caller releases with quorlc_free.
#include <quorlc/quorlc.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include <quorlc/header_report.h>
#include <quorlc/listing_printer.h>
#include "capi/caller_memory.h"
#include "capi/guarded_call.h"
#include "capi/last_error.h"
#include "capi/script_handle.h"

static_assert(std::is_same_v<quorlc_size_t, std::size_t> && std::is_same_v<quorlc_uint32_t, std::uint32_t>,
              "the C interface's own types are the standard ones");

namespace quorlc {
namespace {

// A text the handle keeps, or the empty text without a handle, with its
// length when the caller asks for it.
const char* keptText(const std::string* text, std::size_t* length) {
  clearLastError();
  if (length != nullptr) *length = text == nullptr ? 0 : text->size();
  return text == nullptr ? "" : text->c_str();
}

// Returns the failure status so that a check can record the message and leave in one statement;
// the text reads like "quorlc_open: script is NULL".
quorlc_status noArgument(std::string_view function, std::string_view argument) {
  return failWith(QUORLC_ERROR_ARGUMENT, std::string(function) + ": " + std::string(argument) + " is NULL");
}

quorlc_status openHandle(CompiledScript loaded, bool fromFile, quorlc_script** script) {
  *script = std::make_unique<quorlc_script>(std::move(loaded), fromFile).release();
  return QUORLC_OK;
}

// Empties the results of a function that hands out a text, or fails when
// it has nowhere to put one or no script to make it from.
quorlc_status startText(std::string_view function, const quorlc_script* script, char** text, std::size_t* length) {
  // The order matters: `text` is tested before it is written through, and both results are emptied
  // before the script is tested, so a null script still leaves a null text and length 0.
  if (text == nullptr) return noArgument(function, "text");
  *text = nullptr;
  if (length != nullptr) *length = 0;
  if (script == nullptr) return noArgument(function, "script");
  return QUORLC_OK;
}

// Refuses flags this library does not know, and a script that may not be
// saved with the flags given.
quorlc_status checkSave(std::string_view function, const quorlc_script& script, unsigned int flags) {
  if ((flags & ~unsigned{QUORLC_SAVE_AS_READ}) != 0)
    return failWith(QUORLC_ERROR_ARGUMENT, std::string(function) + ": unknown flags");
  // The library refuses such a script too; asking first gives the refusal its own status.
  if (script.script.loadState() != LoadState::Loaded && (flags & QUORLC_SAVE_AS_READ) == 0)
    return failWith(QUORLC_ERROR_REFUSED, script.script.loadCause(),
                    script.script.path() + ": not a complete compiled script (" + script.script.loadFailure() +
                        "); not saved unless asked to write what was read");
  return QUORLC_OK;
}

// The value of an enum that a C caller passed, which may be any int: in C++
// loading an enum that holds none of its values is undefined, so the bytes
// are read as the int they are (by reference: a copy would load it).
template <typename Enum>
int passedValue(const Enum& value) {
  static_assert(sizeof(Enum) == sizeof(int));
  int result = 0;
  std::memcpy(&result, &value, sizeof result);
  return result;
}

// The library's causes are the C interface's, number for number.
constexpr std::pair<Cause, quorlc_cause> kSameCauses[] = {
    {Cause::None, QUORLC_CAUSE_NONE},
    {Cause::NoSuchFile, QUORLC_CAUSE_NO_SUCH_FILE},
    {Cause::IsFolder, QUORLC_CAUSE_IS_FOLDER},
    {Cause::NotARegularFile, QUORLC_CAUSE_NOT_A_REGULAR_FILE},
    {Cause::NoPermission, QUORLC_CAUSE_NO_PERMISSION},
    {Cause::ReadOnlyFile, QUORLC_CAUSE_READ_ONLY_FILE},
    {Cause::ReadOnlyFileSystem, QUORLC_CAUSE_READ_ONLY_FILE_SYSTEM},
    {Cause::NoSpace, QUORLC_CAUSE_NO_SPACE},
    {Cause::InUse, QUORLC_CAUSE_IN_USE},
    {Cause::NameTooLong, QUORLC_CAUSE_NAME_TOO_LONG},
    {Cause::System, QUORLC_CAUSE_SYSTEM},
    {Cause::NotAScript, QUORLC_CAUSE_NOT_A_SCRIPT},
    {Cause::NoBody, QUORLC_CAUSE_NO_BODY},
    {Cause::BodyDamaged, QUORLC_CAUSE_BODY_DAMAGED},
    {Cause::UnknownRole, QUORLC_CAUSE_UNKNOWN_ROLE},
    {Cause::ScriptNameTooLong, QUORLC_CAUSE_SCRIPT_NAME_TOO_LONG},
    {Cause::CodeCut, QUORLC_CAUSE_CODE_CUT},
    {Cause::NoMemory, QUORLC_CAUSE_NO_MEMORY},
    {Cause::Argument, QUORLC_CAUSE_ARGUMENT},
    {Cause::Stopped, QUORLC_CAUSE_STOPPED},
    {Cause::Internal, QUORLC_CAUSE_INTERNAL},
};
constexpr bool causesMatch() {
  for (const auto& [cause, value] : kSameCauses)
    if (static_cast<int>(cause) != static_cast<int>(value)) return false;
  return true;
}
static_assert(causesMatch());

Cause causeOf(const quorlc_cause& cause) { return static_cast<Cause>(passedValue(cause)); }

SaveOptions saveOptions(unsigned int flags) { return {.writeAsRead = (flags & QUORLC_SAVE_AS_READ) != 0}; }

// Hands `text` to the caller; `length` is optional.
void giveText(std::string_view text, char** out, std::size_t* length) {
  *out = copyForCaller(text);
  // Counts the bytes of the text alone, without a terminator.
  if (length != nullptr) *length = text.size();
}

}  // namespace
}  // namespace quorlc

using namespace quorlc;

const char* quorlc_version(void) { return QUORLC_VERSION_STRING; }

quorlc_uint32_t quorlc_version_number(void) { return QUORLC_VERSION_NUMBER; }

const char* quorlc_status_text(quorlc_status status) {
  switch (passedValue(status)) {
    case QUORLC_OK:
      return "success";
    case QUORLC_ERROR_ARGUMENT:
      return "invalid argument";
    case QUORLC_ERROR_NO_MEMORY:
      return "out of memory";
    case QUORLC_ERROR_REFUSED:
      return "refused: the script did not load whole";
    case QUORLC_ERROR_SAVE:
      return "the file could not be written";
    case QUORLC_ERROR_LISTING:
      return "the code ends inside an instruction";
    case QUORLC_ERROR_INTERNAL:
      return "internal error";
    case QUORLC_ERROR_STOPPED:
      return "stopped by the caller";
  }
  return "unknown status";
}

const char* quorlc_last_error(void) { return lastError(); }

quorlc_cause quorlc_last_cause(void) { return static_cast<quorlc_cause>(lastCause()); }

const char* quorlc_cause_text(quorlc_cause cause) {
  // Every text of the table is a whole literal, so its view is zero-terminated.
  return causeText(causeOf(cause)).data();
}

const char* quorlc_cause_code(quorlc_cause cause) { return causeCode(causeOf(cause)).data(); }

quorlc_status quorlc_open(const char* path, quorlc_script** script) {
  return guardedCall([&] {
    if (script == nullptr) return noArgument("quorlc_open", "script");
    *script = nullptr;
    if (path == nullptr) return noArgument("quorlc_open", "path");
    return openHandle(CompiledScript(path), true, script);
  });
}

quorlc_status quorlc_open_bytes(const char* path, const void* bytes, quorlc_size_t size, quorlc_script** script) {
  return guardedCall([&] {
    if (script == nullptr) return noArgument("quorlc_open_bytes", "script");
    *script = nullptr;
    if (path == nullptr) return noArgument("quorlc_open_bytes", "path");
    if (bytes == nullptr && size != 0) return noArgument("quorlc_open_bytes", "bytes");
    const std::string_view file(static_cast<const char*>(bytes), bytes == nullptr ? 0 : size);
    return openHandle(CompiledScript::fromBytes(path, file), false, script);
  });
}

// The temporary owner deletes the handle as it goes out of scope, and does nothing for null.
// Pointers handed out by keptText, the id texts among them, point into the handle and end with it.
void quorlc_close(quorlc_script* script) { std::unique_ptr<quorlc_script> released(script); }

// For memory made by copyForCaller only, not for texts the handle keeps; null is allowed.
void quorlc_free(void* memory) { std::free(memory); }

quorlc_load_state quorlc_load_state_of(const quorlc_script* script) {
  clearLastError();
  if (script == nullptr) return QUORLC_NOT_LOADED;
  switch (script->script.loadState()) {
    case LoadState::HeaderOnly:
      return QUORLC_HEADER_ONLY;
    case LoadState::BodyRejected:
      return QUORLC_BODY_REJECTED;
    case LoadState::Loaded:
      return QUORLC_LOADED;
    case LoadState::NotLoaded:
      break;
  }
  return QUORLC_NOT_LOADED;
}

quorlc_cause quorlc_load_cause(const quorlc_script* script) {
  clearLastError();
  return script == nullptr ? QUORLC_CAUSE_NONE : static_cast<quorlc_cause>(script->script.loadCause());
}

const char* quorlc_load_failure(const quorlc_script* script, quorlc_size_t* length) {
  return keptText(script == nullptr ? nullptr : &script->script.loadFailure(), length);
}

const char* quorlc_path(const quorlc_script* script, quorlc_size_t* length) {
  return keptText(script == nullptr ? nullptr : &script->script.path(), length);
}

quorlc_uint32_t quorlc_magic_flags(const quorlc_script* script) {
  clearLastError();
  return script == nullptr ? 0 : script->script.magicFlags();
}

const char* quorlc_name(const quorlc_script* script, quorlc_size_t* length) {
  return keptText(script == nullptr ? nullptr : &script->script.name(), length);
}

quorlc_uint32_t quorlc_type(const quorlc_script* script) {
  clearLastError();
  return script == nullptr ? 0 : script->script.type();
}

const char* quorlc_type_name(const quorlc_script* script, quorlc_size_t* length) {
  return keptText(script == nullptr ? nullptr : &script->typeName, length);
}

int quorlc_id(const quorlc_script* script, unsigned char id[16]) {
  clearLastError();
  if (script == nullptr || script->script.id().size() != kScriptIdSize) return 0;
  if (id != nullptr) std::memcpy(id, script->script.id().data(), kScriptIdSize);
  return 1;
}

const char* quorlc_id_text(const quorlc_script* script) {
  return keptText(script == nullptr ? nullptr : &script->idText, nullptr);
}

const char* quorlc_id_hex(const quorlc_script* script) {
  return keptText(script == nullptr ? nullptr : &script->idHex, nullptr);
}

quorlc_status quorlc_save(const quorlc_script* script, const char* path, unsigned int flags) {
  return guardedCall([&] {
    if (script == nullptr) return noArgument("quorlc_save", "script");
    if (path == nullptr && !script->fromFile)
      return failWith(QUORLC_ERROR_ARGUMENT,
                      "quorlc_save: path is NULL, and the script was opened from bytes, not from a file");
    const std::string target = path == nullptr ? script->script.path() : std::string(path);
    if (target.empty()) return failWith(QUORLC_ERROR_ARGUMENT, "quorlc_save: path is empty");
    if (const quorlc_status status = checkSave("quorlc_save", *script, flags); status != QUORLC_OK) return status;
    const SaveResult saved = script->script.save(target, saveOptions(flags));
    if (!saved) return failWith(QUORLC_ERROR_SAVE, saved.cause, target + ": cannot save: " + saved.reason);
    return QUORLC_OK;
  });
}

quorlc_status quorlc_save_bytes(const quorlc_script* script, unsigned int flags, void** bytes, quorlc_size_t* size) {
  return guardedCall([&] {
    if (bytes == nullptr) return noArgument("quorlc_save_bytes", "bytes");
    *bytes = nullptr;
    if (size == nullptr) return noArgument("quorlc_save_bytes", "size");
    *size = 0;
    if (script == nullptr) return noArgument("quorlc_save_bytes", "script");
    if (const quorlc_status status = checkSave("quorlc_save_bytes", *script, flags); status != QUORLC_OK) return status;
    std::string file;
    if (const SaveResult built = script->script.toBytes(file, saveOptions(flags)); !built)
      return failWith(QUORLC_ERROR_SAVE, built.cause, script->script.path() + ": cannot save: " + built.reason);
    *bytes = copyForCaller(file);
    *size = file.size();
    return QUORLC_OK;
  });
}

quorlc_status quorlc_report(const quorlc_script* script, char** text, quorlc_size_t* length) {
  return guardedCall([&] {
    if (const quorlc_status status = startText("quorlc_report", script, text, length); status != QUORLC_OK) return status;
    std::ostringstream report;
    printHeaderReport(script->script, report);
    giveText(report.str(), text, length);
    return QUORLC_OK;
  });
}

quorlc_status quorlc_listing(const quorlc_script* script, char** text, quorlc_size_t* length) {
  return guardedCall([&] {
    if (const quorlc_status status = startText("quorlc_listing", script, text, length); status != QUORLC_OK) return status;
    const ListingPrinter::Result listing = ListingPrinter::tryRender(script->script);
    giveText(listing.text, text, length);
    if (!listing) return failWith(QUORLC_ERROR_LISTING, script->script.path() + ": " + listing.error);
    return QUORLC_OK;
  });
}
