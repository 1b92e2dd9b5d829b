#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quorlc {

// Finds the body stream of a compiled script file: the first offset from 1 up
// to (not including) `limit` at which a complete zlib stream decodes. Nothing
// in the file points to the body, so every 0x78 is a candidate; candidates
// whose two-byte header the decoder would refuse at once are passed over
// without a try. On success returns the offset and replaces `content` with the
// stream's content; otherwise returns nothing and leaves `content` alone.
std::optional<std::size_t> findBodyStream(std::string_view file, std::size_t limit, std::string& content);

}  // namespace quorlc
