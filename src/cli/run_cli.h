#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace quorlc {

// Runs the tool on the arguments that follow the program name and returns the
// exit status. With no argument it writes "nothing to do"; the first argument
// is always the path of a compiled script; alone, it gets the header report.
// Each further argument, in order, prints the identity (--id, --hexid), sets a
// known identity and saves the file at once (the --set...id options), or is
// reported as an ignored parameter.
//
// A setting option on a script that did not load whole is refused, and a save
// that fails is reported; both write one line to `err`, leave the file as it
// was, let the later arguments run and make the status 1. Every other path
// returns 0. Everything else goes to `out`.
int runCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace quorlc
