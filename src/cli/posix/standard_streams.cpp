#include "cli/standard_streams.h"

namespace quorlc {

// A terminal here takes UTF-8 bytes as they are, and no stream adds "\r".
StandardStreams::StandardStreams() = default;

}  // namespace quorlc
