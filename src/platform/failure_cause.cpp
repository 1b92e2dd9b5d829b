#include <quorlc/failure.h>

#include <array>

namespace quorlc {
namespace {

struct CauseName {
  Cause cause;
  std::string_view text;
  std::string_view code;
};

// The one table of the causes' words: every message, binding and system
// takes them from here.
constexpr std::array<CauseName, 21> kCauseNames = {{
    {Cause::None, "no failure", ""},
    {Cause::NoSuchFile, "no such file", "ENOENT"},
    {Cause::IsFolder, "is a folder", "EISDIR"},
    {Cause::NotARegularFile, "not a regular file", "QUORLC_NOT_A_REGULAR_FILE"},
    {Cause::NoPermission, "permission denied", "EACCES"},
    // What the system says when such a file is opened for writing.
    {Cause::ReadOnlyFile, "file is read-only", "EACCES"},
    {Cause::ReadOnlyFileSystem, "read-only file system", "EROFS"},
    {Cause::NoSpace, "no space left on the disk", "ENOSPC"},
    // Where it comes from on Windows, which is where a user meets it, it
    // says what to do.
    {Cause::InUse, "the file is open in another program; close it there and try again", "EBUSY"},
    {Cause::NameTooLong, "file name too long", "ENAMETOOLONG"},
    {Cause::System, "system error", "QUORLC_SYSTEM"},
    {Cause::NotAScript, "not a compiled script", "QUORLC_NOT_A_SCRIPT"},
    {Cause::NoBody, "no body after the header", "QUORLC_NO_BODY"},
    {Cause::BodyDamaged, "the body is damaged", "QUORLC_BODY_DAMAGED"},
    {Cause::UnknownRole, "unknown role", "QUORLC_UNKNOWN_ROLE"},
    {Cause::ScriptNameTooLong, "name longer than 255 bytes", "QUORLC_SCRIPT_NAME_TOO_LONG"},
    {Cause::CodeCut, "the code ends inside an instruction", "QUORLC_CODE_CUT"},
    {Cause::NoMemory, "out of memory", "QUORLC_NO_MEMORY"},
    {Cause::Argument, "invalid argument", "QUORLC_ARGUMENT"},
    {Cause::Stopped, "stopped by the caller", "QUORLC_STOPPED"},
    {Cause::Internal, "internal error", "QUORLC_INTERNAL"},
}};

const CauseName* find(Cause cause) {
  for (const CauseName& name : kCauseNames)
    if (name.cause == cause) return &name;
  return nullptr;
}

}  // namespace

std::string_view causeText(Cause cause) {
  const CauseName* name = find(cause);
  return name == nullptr ? "unknown cause" : name->text;
}

std::string_view causeCode(Cause cause) {
  const CauseName* name = find(cause);
  return name == nullptr ? "" : name->code;
}

}  // namespace quorlc
