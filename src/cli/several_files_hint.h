#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quorlc {

// The hint for a run given several files, as a shell's `*.qcs` gives them:
// the tool reads one script per run, and how to do them all with `options`,
// in this system's shell (and, on Windows, by dropping them on the program).
// One line, with its line break.
std::string severalFilesHint(const std::vector<std::string_view>& options);

}  // namespace quorlc
