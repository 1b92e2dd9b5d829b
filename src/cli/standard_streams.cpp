#include "cli/standard_streams.h"

#include <iostream>

namespace quorlc {

// Each system's constructor is in its own folder.
StandardStreams::~StandardStreams() {
  std::cout.flush();
  std::cerr.flush();
  if (outSaved_ != nullptr) std::cout.rdbuf(outSaved_);
  if (errSaved_ != nullptr) std::cerr.rdbuf(errSaved_);
}

}  // namespace quorlc
