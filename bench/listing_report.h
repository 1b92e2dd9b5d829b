#pragma once

#include <ostream>
#include <vector>

#include "process_report.h"

namespace quorlc::bench {

// The table of the listings beside the reports and the disassembler, then
// the verdicts: on code-4m the listing takes at most 4 times the report's
// time, and on every fixture its peak stays within 16 MiB of the report's.
void printListingReport(const std::vector<ProcessMeasurement>& rows, double timeoutSeconds, std::ostream& out);

}  // namespace quorlc::bench
