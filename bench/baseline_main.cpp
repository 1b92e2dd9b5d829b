// The minimal program a compiled script load is measured against, as a
// process of its own: reads the file and inflates its header stream and its
// body stream, at the offset it is told, once each.
//
//   quorlc_baseline FILE BODY_OFFSET
#include <iostream>
#include <string>

#include "baseline_load.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: quorlc_baseline FILE BODY_OFFSET\n";
    return 2;
  }
  quorlc::bench::BaselineResult result;
  if (!quorlc::bench::baselineLoad(argv[1], std::stoull(argv[2]), result)) {
    std::cerr << argv[1] << ": the streams do not inflate at offsets 0 and " << argv[2] << '\n';
    return 1;
  }
  return 0;
}
