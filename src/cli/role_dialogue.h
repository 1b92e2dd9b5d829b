#pragma once

#include <chrono>
#include <functional>
#include <istream>
#include <ostream>

#include <quorlc/compiled_script.h>

namespace quorlc {

// How the dialogue meets the console it runs in. The defaults suit streams
// that are not a console; the program passes its own for std::cin.
struct DialogueConsole {
  // Makes `in` readable again after its input ended at a question, so that
  // the next question waits for an answer of its own.
  std::function<void(std::istream& in)> resumeInput = [](std::istream& in) { in.clear(); };
  // How long a save runs before a line says that it is under way, and how
  // often a dot then shows that it still is.
  std::chrono::milliseconds progressDelay{1000};
  std::chrono::milliseconds progressTick{500};
};

// What became of the script's role in the dialogue.
enum class RoleAnswer {
  NotOffered,  // the script did not load whole
  Kept,
  Saved,
  NotSaved,  // a role was chosen, and the save failed or is in doubt
};

// Asks the user at a console, after a script's report, whether it should
// take another role. The question fits a window of 80 columns and 25 rows:
// the roles of the setting options, numbered, in two columns, then the file's
// name and its role, then the prompt. A number and Enter from `in` save the
// script exactly as that option does and say so on `out`, or give the
// option's error line on `err`, and advice for a read-only file. Enter alone
// or the end of `in` changes nothing, and an input that ended is resumed for
// the next question; any other answer asks again. A script that did not load
// whole is not offered anything.
RoleAnswer offerRole(CompiledScript& script, std::istream& in, std::ostream& out, std::ostream& err,
               const DialogueConsole& console = {});

}  // namespace quorlc
