#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace quorlc::bench {

// The content of a header stream: the saved flags, `name`, type 2 and a fixed
// identity.
std::string scriptHeader(std::string_view name);

// The content of a body stream around `codeSize` bytes of generated code, with
// read-only texts, a number set, the code's function refs and state, command
// and event tables whose entries are function starts. Deterministic in `seed`.
std::string scriptBody(std::size_t codeSize, std::uint32_t seed);

// `size` bytes that no loader may mistake for a stream: one byte in 256 is
// 0x78 (the first byte of every stream this program writes), the others are
// random but never 0x78. Deterministic in `seed`; a shorter run is a prefix of
// a longer one with the same seed.
std::string junkBytes(std::size_t size, std::uint32_t seed);

}  // namespace quorlc::bench
