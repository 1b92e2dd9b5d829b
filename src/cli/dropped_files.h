#pragma once

#include <istream>
#include <ostream>
#include <string>
#include <vector>

namespace quorlc {

// True when `args` can be what Explorer passes for files dropped on the
// program: one argument, or several that each name an existing file or
// folder. Anything else keeps the command line's grammar, in which the
// first argument is the file and the rest are options.
bool areDroppedFiles(const std::vector<std::string>& args);

// Reports each of `files` in turn as the path alone would be, each followed
// by its own offer of a new role (offerRole, answered from `in`), with an
// empty line between files. The exit status: 1 when a chosen role was not
// saved whole, else 0.
int runDroppedFiles(const std::vector<std::string>& files, std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace quorlc
