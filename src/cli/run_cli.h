#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <quorlc/compiled_script.h>

namespace quorlc {

// Runs the tool on the arguments that follow the program name and returns the
// exit status. With no argument it writes "nothing to do". A first argument of
// --help, -h, /? or --version that names no file prints the usage or the
// version.
// Otherwise the first argument is the path of a compiled script; alone, it
// gets the header report. Each further argument, in order, prints the identity
// (--id, --hexid), its role (--role), the code listing (--listing) or
// everything the report, the identity and the role say as one line of JSON
// (--json), sets a known identity and saves the file at once (the --set...id
// options), or is reported as an ignored parameter.
//
// A script that did not load whole gets one warning line on `err` with the
// reason (led, for a file that holds no script, by the words the dropped-file
// dialogue uses), and changes nothing else. A setting option on such a script
// is refused with the load's reason, a save that fails is reported, and a listing that stops at an
// instruction running past the code is reported after the listing that decoded;
// each writes one line to `err`, lets the later arguments run and makes the
// status 1, and no file is changed by a refusal or a failed save. Every other
// path returns 0. Everything else goes to `out`.
//
// Hints for likely mistakes go to `err` too, one line each, and change
// neither `out` nor the status: after the bare run, after a first argument
// that names no file and is an option or starts with '-' and is close to one
// (--help and --version too), after a path alone that asks for help the way
// other programs take it (/help, --Help, ...) and names no file, after each
// ignored parameter that is close to an option, after a --help, -h or /?
// that follows the path, and once at the end when further arguments name
// files, as a shell's *.qcs gives them: how to run the options on each.
//
// A run of a path alone takes `steps` for the dialogue after a drop.
struct PathAloneSteps {
  // Runs once the script has loaded, before its warning line.
  std::function<void(const CompiledScript& script)> loaded;
  // Runs after the header report, with the script as it loaded; its false
  // makes the status 1.
  std::function<bool(CompiledScript& script)> reported;
};
int runCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
           const PathAloneSteps& steps = {});

}  // namespace quorlc
