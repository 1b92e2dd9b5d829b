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
#include <utility>

#include <quorlc/header_report.h>
#include <quorlc/listing_printer.h>
#include "capi/caller_memory.h"
#include "capi/guarded_call.h"
#include "capi/last_error.h"
#include "capi/script_handle.h"

namespace quorlc {
namespace {

// A text the handle keeps, or the empty text without a handle, with its
// length when the caller asks for it.
const char* keptText(const std::string* text, std::size_t* length) {
  // Without a text the length is 0 and the result is "", so a caller can read the answer before
  // testing its handle. The size comes from the string itself, so bytes after an embedded NUL
  // still count.
  if (length != nullptr) *length = text == nullptr ? 0 : text->size();
  return text == nullptr ? "" : text->c_str();
}

// Returns the failure status so that a check can record the message and leave in one statement;
// the text reads like "quorlc_open: script is NULL".
quorlc_status noArgument(std::string_view function, std::string_view argument) {
  return failWith(QUORLC_ERROR_ARGUMENT, std::string(function) + ": " + std::string(argument) + " is NULL");
}

// Passes ownership to the caller, who gives it back through quorlc_close. When building the handle
// throws, nothing is assigned, and *script keeps the null that both open functions put there
// first.
quorlc_status openHandle(CompiledScript loaded, quorlc_script** script) {
  *script = std::make_unique<quorlc_script>(std::move(loaded)).release();
  // Success means only that a handle exists: the load state is not looked at here, so a caller
  // learns from quorlc_load_state_of whether the script loaded whole.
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
quorlc_status checkSave(std::string_view function, const quorlc_script& script, unsigned flags) {
  // One unknown bit is enough to refuse, even beside a known one, and this is decided before the
  // load state is looked at.
  if ((flags & ~unsigned{QUORLC_SAVE_AS_READ}) != 0)
    return failWith(QUORLC_ERROR_ARGUMENT, std::string(function) + ": unknown flags");
  // The library refuses such a script too; asking first gives the refusal its own status.
  if (script.script.loadState() != LoadState::Loaded && (flags & QUORLC_SAVE_AS_READ) == 0)
    return failWith(QUORLC_ERROR_REFUSED, script.script.path() + ": not a complete compiled script (" +
                                              script.script.loadFailure() +
                                              "); not saved unless asked to write what was read");
  return QUORLC_OK;
}

// Reads just the one flag, so checkSave must have turned down the others beforehand.
SaveOptions saveOptions(unsigned flags) { return {.writeAsRead = (flags & QUORLC_SAVE_AS_READ) != 0}; }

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

uint32_t quorlc_version_number(void) { return QUORLC_VERSION_NUMBER; }

const char* quorlc_status_text(quorlc_status status) {
  // There is no default case: a C caller can pass a number outside the enumeration, which then
  // falls out of the switch to the last return.
  switch (status) {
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
      return "stopped by the write function";
  }
  return "unknown status";
}

const char* quorlc_last_error(void) { return lastError(); }

quorlc_status quorlc_open(const char* path, quorlc_script** script) {
  return guardedCall([&] {
    // The result pointer is checked and cleared first, so each later failure, an exception
    // included, leaves the caller with a null handle and not an old one.
    if (script == nullptr) return noArgument("quorlc_open", "script");
    *script = nullptr;
    if (path == nullptr) return noArgument("quorlc_open", "path");
    return openHandle(CompiledScript(path), script);
  });
}

quorlc_status quorlc_open_bytes(const char* path, const void* bytes, size_t size, quorlc_script** script) {
  return guardedCall([&] {
    if (script == nullptr) return noArgument("quorlc_open_bytes", "script");
    *script = nullptr;
    if (path == nullptr) return noArgument("quorlc_open_bytes", "path");
    // A null pointer with size 0 is accepted as an empty file; only a null pointer that claims to
    // have bytes is an error.
    if (bytes == nullptr && size != 0) return noArgument("quorlc_open_bytes", "bytes");
    const std::string_view file(static_cast<const char*>(bytes), bytes == nullptr ? 0 : size);
    return openHandle(CompiledScript::fromBytes(path, file), script);
  });
}

// The temporary owner deletes the handle as it goes out of scope, and does nothing for null.
// Pointers handed out by keptText, the id texts among them, point into the handle and end with it.
void quorlc_close(quorlc_script* script) { std::unique_ptr<quorlc_script> released(script); }

// For memory made by copyForCaller only, not for texts the handle keeps; null is allowed.
void quorlc_free(void* memory) { std::free(memory); }

quorlc_load_state quorlc_load_state_of(const quorlc_script* script) {
  // A null handle answers like a script that was not loaded, so the two cannot be told apart from
  // this value.
  if (script == nullptr) return QUORLC_NOT_LOADED;
  switch (script->script.loadState()) {
    case LoadState::HeaderOnly:
      return QUORLC_HEADER_ONLY;
    case LoadState::BodyRejected:
      return QUORLC_BODY_REJECTED;
    case LoadState::Loaded:
      return QUORLC_LOADED;
    case LoadState::NotLoaded:
      // Leaves the switch for the shared return below, which also catches a state not listed here.
      break;
  }
  return QUORLC_NOT_LOADED;
}

const char* quorlc_load_failure(const quorlc_script* script, size_t* length) {
  return keptText(script == nullptr ? nullptr : &script->script.loadFailure(), length);
}

const char* quorlc_path(const quorlc_script* script, size_t* length) {
  return keptText(script == nullptr ? nullptr : &script->script.path(), length);
}

// The 0 given for a null handle can also be a script's real value; quorlc_type answers in the same
// way.
uint32_t quorlc_magic_flags(const quorlc_script* script) { return script == nullptr ? 0 : script->script.magicFlags(); }

const char* quorlc_name(const quorlc_script* script, size_t* length) {
  return keptText(script == nullptr ? nullptr : &script->script.name(), length);
}

uint32_t quorlc_type(const quorlc_script* script) { return script == nullptr ? 0 : script->script.type(); }

const char* quorlc_type_name(const quorlc_script* script, size_t* length) {
  return keptText(script == nullptr ? nullptr : &script->typeName, length);
}

int quorlc_id(const quorlc_script* script, unsigned char id[16]) {
  // The size test keeps the copy below from reading past an id of another length. On 0 the
  // caller's array is left untouched.
  if (script == nullptr || id == nullptr || script->script.id().size() != kScriptIdSize) return 0;
  std::memcpy(id, script->script.id().data(), kScriptIdSize);
  return 1;
}

const char* quorlc_id_text(const quorlc_script* script) { return script == nullptr ? "" : script->idText.c_str(); }

const char* quorlc_id_hex(const quorlc_script* script) { return script == nullptr ? "" : script->idHex.c_str(); }

quorlc_status quorlc_save(const quorlc_script* script, const char* path, unsigned flags) {
  return guardedCall([&] {
    if (script == nullptr) return noArgument("quorlc_save", "script");
    // Runs before anything is written, so a refused save does not touch the target file.
    if (const quorlc_status status = checkSave("quorlc_save", *script, flags); status != QUORLC_OK) return status;
    // A null path means the script's own path, so the script is saved over the file it names; an
    // empty path is not null and is passed on as given.
    const std::string target = path == nullptr ? script->script.path() : std::string(path);
    const SaveResult saved = script->script.save(target, saveOptions(flags));
    if (!saved) return failWith(QUORLC_ERROR_SAVE, target + ": cannot save: " + saved.reason);
    return QUORLC_OK;
  });
}

quorlc_status quorlc_save_bytes(const quorlc_script* script, unsigned flags, void** bytes, size_t* size) {
  return guardedCall([&] {
    // Both results are checked and cleared before the script is, so a failure from there on leaves
    // null and 0.
    if (bytes == nullptr) return noArgument("quorlc_save_bytes", "bytes");
    *bytes = nullptr;
    if (size == nullptr) return noArgument("quorlc_save_bytes", "size");
    *size = 0;
    if (script == nullptr) return noArgument("quorlc_save_bytes", "script");
    if (const quorlc_status status = checkSave("quorlc_save_bytes", *script, flags); status != QUORLC_OK) return status;
    std::string file;
    // The file is built whole in a local string first; the caller's pointer is set only once that
    // has succeeded.
    if (const SaveResult built = script->script.toBytes(file, saveOptions(flags)); !built)
      return failWith(QUORLC_ERROR_SAVE, script->script.path() + ": cannot save: " + built.reason);
    *bytes = copyForCaller(file);
    *size = file.size();
    return QUORLC_OK;
  });
}

quorlc_status quorlc_report(const quorlc_script* script, char** text, size_t* length) {
  return guardedCall([&] {
    if (const quorlc_status status = startText("quorlc_report", script, text, length); status != QUORLC_OK) return status;
    // Collects the report in memory, so that if printing throws, the caller's text is still null.
    std::ostringstream report;
    printHeaderReport(script->script, report);
    giveText(report.str(), text, length);
    return QUORLC_OK;
  });
}

quorlc_status quorlc_listing(const quorlc_script* script, char** text, size_t* length) {
  return guardedCall([&] {
    if (const quorlc_status status = startText("quorlc_listing", script, text, length); status != QUORLC_OK) return status;
    const ListingPrinter::Result listing = ListingPrinter::tryRender(script->script);
    // The text is handed over before the result is tested, so QUORLC_ERROR_LISTING comes with a
    // text too. The caller must release it with quorlc_free after this failure just as after
    // success.
    giveText(listing.text, text, length);
    if (!listing) return failWith(QUORLC_ERROR_LISTING, script->script.path() + ": " + listing.error);
    return QUORLC_OK;
  });
}
