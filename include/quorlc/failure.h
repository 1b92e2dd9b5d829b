#pragma once

#include <string>
#include <string_view>

namespace quorlc {

// Why something failed, as a number that a program can act on. The values
// are those of quorlc_cause in <quorlc/quorlc.h>: 1 to 99 the system's
// (with the same number on every system), 100 and up the library's own.
enum class Cause : int {
  None = 0,
  NoSuchFile = 1,
  IsFolder = 2,
  NotARegularFile = 3,
  NoPermission = 4,
  ReadOnlyFile = 5,
  ReadOnlyFileSystem = 6,
  NoSpace = 7,
  InUse = 8,
  NameTooLong = 9,
  System = 99,  // any other failure of the system's; its own text says what
  NotAScript = 100,
  NoBody = 101,
  BodyDamaged = 102,
  UnknownRole = 103,
  ScriptNameTooLong = 104,
  CodeCut = 105,
  NoMemory = 106,
  Argument = 107,
  Stopped = 108,
  Internal = 109,
};

// True for the causes that come from the system (1 to 99): the file could
// not be reached, read or written.
constexpr bool isSystemCause(Cause cause) {
  return static_cast<int>(cause) > 0 && static_cast<int>(cause) < 100;
}

// The cause's short text in lower case, the same on every system ("no such
// file", "is a folder", "permission denied"); "unknown cause" for a value
// that is none. The reasons of the system's causes are these texts, but for
// Cause::System, whose reason is the system's own text.
std::string_view causeText(Cause cause);
// The cause's name for programs: the errno name of a system cause that has
// one ("ENOENT"), otherwise "QUORLC_" and the cause's name
// ("QUORLC_NOT_A_SCRIPT"); "" for Cause::None and a value that is none.
std::string_view causeCode(Cause cause);

// A failure: its cause and the reason a user reads, in a few words. The
// default one is no failure.
struct Failure {
  Cause cause = Cause::None;
  std::string text{};

  explicit operator bool() const { return cause != Cause::None; }
};

// The failure of a system cause, with its text from causeText.
inline Failure failureOf(Cause cause) { return {cause, std::string(causeText(cause))}; }

}  // namespace quorlc
