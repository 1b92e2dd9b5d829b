#pragma once

#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "cli/role_dialogue.h"

namespace quorlc {

// True when `args` can be what Explorer passes for files dropped on the
// program: one argument, or several that each name an existing file or
// folder. Anything else keeps the command line's grammar, in which the
// first argument is the file and the rest are options.
bool areDroppedFiles(const std::vector<std::string>& args);

// Reports each of `files` in turn as the path alone would be, each followed
// by its own offer of a new role (offerRole, answered from `in`), with an
// empty line between files. A file that did not load whole is first named
// in a plain sentence (plainSentence). After the last of several files, a
// summary names each file and what happened to it (printDropSummary), as
// their reports have scrolled out of the window by then. The exit status: 1
// when a chosen role was not saved whole, else 0.
int runDroppedFiles(const std::vector<std::string>& files, std::istream& in, std::ostream& out, std::ostream& err,
                    const DialogueConsole& console = {});

// Runs the program in a console window of its own, which nobody can type
// options in: dropped files get the dialogue, a run without a file says only
// "nothing to do" (the window then tells how to give it a script), and
// anything else runs as from a shell.
int runInOwnWindow(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err,
                   const DialogueConsole& console);

}  // namespace quorlc
