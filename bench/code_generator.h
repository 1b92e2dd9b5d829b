#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace quorlc::bench {

// Machine code shaped like the script compiler's output: functions with a
// frame prologue and epilogue around a pseudo-random run of the instruction
// forms that the code listing knows, so that it compresses like real code.
struct GeneratedCode {
  std::string bytes;
  std::vector<std::uint32_t> functionStarts;  // ascending
  // (operand position, engine function number) of each call to an engine
  // function, in ascending position.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> functionRefs;
};

// Exactly `size` bytes of code; the same seed gives the same code everywhere.
GeneratedCode generateCode(std::size_t size, std::uint32_t seed);

}  // namespace quorlc::bench
