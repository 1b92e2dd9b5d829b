#pragma once

#include <string>

namespace quorlc {

// What --help prints: how to run the tool, then every option on a line of its
// own with what it does.
std::string usageText();
// What --version prints: the program's name and version, and a line break.
std::string versionText();

}  // namespace quorlc
