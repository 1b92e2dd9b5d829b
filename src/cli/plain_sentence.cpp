#include "cli/plain_sentence.h"

#include <algorithm>
#include <array>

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

}  // namespace

std::string_view plainSentence(const CompiledScript& script) {
  switch (script.loadState()) {
    case LoadState::Loaded:
      return {};
    case LoadState::NotLoaded:
      return wasNotRead(script.loadFailure()) ? "The tool could not read this file."
                                              : "This is not a compiled QuorlC script.";
    case LoadState::HeaderOnly:
      return "The file ends early: only its header could be read.";
    case LoadState::BodyRejected:
      break;
  }
  return "The script's body is damaged or of another version: only its header could be read.";
}

}  // namespace quorlc
