#include <quorlc/header_report.h>

#include "report/escape_text.h"
#include <quorlc/script_type_name.h>
#include <quorlc/id_text.h>
#include "text/text_format.h"

namespace quorlc {

void printHeaderReport(const CompiledScript& script, std::ostream& out) {
  // Path and name are written byte for byte; only the read-only memory is escaped.
  out << "QuorlC\n"
      << "~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~\n"
      << "File:       " << script.path() << "\n"
      << "MagicFlags: " << hex32(script.magicFlags()) << "\n"
      << "Name:       " << script.name() << "\n"
      << "Type:       " << scriptTypeName(script) << "\n"
      << "ID:         " << scriptIdText(script) << "\n"
      << "Global Memory Size: " << decimalText(script.globalMemorySize()) << "\n"
      << "Read-only Memory:\n"
      << escapeText(script.readOnlyMemory()) << "\n";
}

}  // namespace quorlc
