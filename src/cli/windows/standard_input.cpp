#include "cli/standard_input.h"

#include <cstdio>

#include "cli/windows/windows_console.h"
#include "platform/windows/windows_headers.h"

namespace quorlc {

void resumeStandardInput(std::istream& in) {
  in.clear();
  std::clearerr(stdin);
  // The C runtime marks the console's descriptor itself as ended, and only a
  // seek, which a console has not, clears that mark: a new descriptor on the
  // console starts afresh. std::cin reads through `stdin`, which stays the
  // same object, now on the new descriptor.
  if (isConsole(GetStdHandle(STD_INPUT_HANDLE))) std::freopen("CONIN$", "r", stdin);
}

}  // namespace quorlc
