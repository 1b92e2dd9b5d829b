#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace quorlc::bench {

// `size` bytes of the unit 78 01 00 FF FF 00 00 00 00 00 repeated (the last
// unit cut to fit). Every 0x78 starts a valid zlib header followed by a chain
// of non-final stored blocks of 65535 bytes whose next block header lands on
// the same byte of the unit, so a stream tried from any of them decodes to the
// end of the junk and beyond before it fails.
std::string storedBlockJunk(std::size_t size);

// A compressed body stream whose code is `codeSize` zero bytes, behind empty
// tables: deflated piece by piece, so that the body is never held whole.
// `bodySize` receives the size of the decompressed body. False when zlib
// fails.
bool zeroCodeBodyStream(std::uint64_t codeSize, std::string& stream, std::uint64_t& bodySize);

}  // namespace quorlc::bench
