#pragma once

#include <cstdint>
#include <string>

namespace quorlc {

// A short text for a count of bytes: up to 1024 the count itself ("1024
// Byte"), above that the count in KiB, MiB or GiB with two decimals cut off,
// not rounded ("1023.99 KiB"). A unit runs up to and including 1024 of it.
std::string formatByteSize(std::uint32_t bytes);

}  // namespace quorlc
