#include "cli/standard_input.h"

#include <cstdio>

namespace quorlc {

// A terminal gives more after its end of input once the stream and the C
// library's end-of-file mark are cleared.
void resumeStandardInput(std::istream& in) {
  in.clear();
  std::clearerr(stdin);
}

}  // namespace quorlc
