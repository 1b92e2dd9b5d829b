#pragma once

#include <string>
#include <vector>

namespace quorlc {

// The arguments after the program name, in UTF-8. On Windows they are read
// from the wide command line, so that every character arrives whatever the
// code page; an argument that is not valid Unicode there throws
// std::runtime_error. Elsewhere they are `argv` as it is.
std::vector<std::string> commandLineArguments(int argc, char** argv);

}  // namespace quorlc
