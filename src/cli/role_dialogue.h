#pragma once

#include <istream>
#include <ostream>

#include <quorlc/compiled_script.h>

namespace quorlc {

// Asks the user at a console, after a script's report, whether it should
// take another role: shows its role and the roles of the setting options,
// numbered, and reads a number and Enter from `in`. A number saves the script
// exactly as that option does and says so on `out`, or gives the option's
// error line on `err`. Enter alone or the end of `in` changes nothing; any
// other answer asks again. A script that did not load whole is not offered
// anything. False only when the chosen role was not saved whole.
bool offerRole(CompiledScript& script, std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace quorlc
