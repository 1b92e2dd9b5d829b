#include "cli/plain_sentence.h"

#include <algorithm>
#include <array>
#include <string>

namespace quorlc {
namespace {

// The reasons a load gives when the file system kept the file from being
// read at all, as against a file read that held no script.
constexpr std::array<std::string_view, 3> kUnreadable = {"no such file", "is a folder", "not a regular file"};
constexpr std::string_view kCannotBeRead = "cannot be read";

bool wasNotRead(std::string_view failure) {
  return failure.substr(0, kCannotBeRead.size()) == kCannotBeRead ||
         std::find(kUnreadable.begin(), kUnreadable.end(), failure) != kUnreadable.end();
}

bool isNoScript(const CompiledScript& script) {
  return script.loadState() == LoadState::NotLoaded && !wasNotRead(script.loadFailure());
}

constexpr std::string_view kNoScript = "This is not a compiled QuorlC script.";

}  // namespace

std::string loadWarning(const CompiledScript& script) {
  if (!isNoScript(script)) return script.loadFailure();
  // The sentence as part of a line: no capital, and the reason in brackets.
  std::string warning(kNoScript.substr(0, kNoScript.size() - 1));
  warning.front() = 't';
  return warning + " (" + script.loadFailure() + ")";
}

std::string_view plainSentence(const CompiledScript& script) {
  switch (script.loadState()) {
    case LoadState::Loaded:
      return {};
    case LoadState::NotLoaded:
      return isNoScript(script) ? kNoScript : "The tool could not read this file.";
    case LoadState::HeaderOnly:
      // No body stream follows the header: cut short or damaged, which the
      // loader cannot tell apart.
      return "No body was found after the script's header: the file is damaged or cut short. "
             "Only its header could be read.";
    case LoadState::BodyRejected:
      break;
  }
  return "The script's body is damaged or of another version: only its header could be read.";
}

std::string_view plainLoadResult(const CompiledScript& script) {
  switch (script.loadState()) {
    case LoadState::Loaded:
      return {};
    case LoadState::NotLoaded:
      return isNoScript(script) ? "not a compiled QuorlC script" : "could not be read";
    case LoadState::HeaderOnly:
    case LoadState::BodyRejected:
      break;
  }
  return "damaged: not changed";
}

}  // namespace quorlc
