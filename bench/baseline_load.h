#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quorlc::bench {

// What the minimal loading loop produces: the content of both streams.
struct BaselineResult {
  std::string header;
  std::string body;
};

// Inflates the zlib stream at the start of `input` into a buffer that doubles
// whenever it is full. False, with `output` untouched, when the stream is
// damaged or the input ends inside it.
bool inflateStream(std::string_view input, std::string& output);

// The least a loader must do: read the file, inflate the header stream at
// offset 0 and the body stream at `bodyOffset`, which the caller already
// knows. False when the file cannot be read or a stream does not inflate.
bool baselineLoad(const std::string& path, std::uint64_t bodyOffset, BaselineResult& result);

}  // namespace quorlc::bench
