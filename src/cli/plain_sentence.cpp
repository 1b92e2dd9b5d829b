#include "cli/plain_sentence.h"

#include <string>

namespace quorlc {
namespace {

// A file read that held no script, as against one that the file system kept
// from being read at all.
bool isNoScript(const CompiledScript& script) {
  return script.loadState() == LoadState::NotLoaded && !isSystemCause(script.loadCause());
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
