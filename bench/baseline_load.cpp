#include "baseline_load.h"

#include <zlib.h>

#include <limits>
#include <memory>
#include <utility>

#include "script/whole_file.h"

namespace quorlc::bench {

constexpr std::size_t kInitialCapacity = 1024;

bool inflateStream(std::string_view input, std::string& output) {
  if (input.size() > std::numeric_limits<uInt>::max()) return false;  // the fixtures are far smaller
  z_stream stream{};
  if (inflateInit(&stream) != Z_OK) return false;
  const std::unique_ptr<z_stream, int (*)(z_streamp)> end(&stream, inflateEnd);  // on every path out
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data()));
  stream.avail_in = static_cast<uInt>(input.size());

  std::string buffer(kInitialCapacity, '\0');
  for (;;) {
    stream.next_out = reinterpret_cast<Bytef*>(buffer.data() + stream.total_out);
    stream.avail_out = static_cast<uInt>(buffer.size() - stream.total_out);
    const int result = inflate(&stream, Z_NO_FLUSH);
    if (result == Z_STREAM_END) break;
    if (result != Z_OK && result != Z_BUF_ERROR) return false;
    if (stream.avail_out != 0) return false;  // the input ran out inside the stream
    buffer.resize(buffer.size() * 2);
  }
  buffer.resize(stream.total_out);
  output = std::move(buffer);
  return true;
}

bool baselineLoad(const std::string& path, std::uint64_t bodyOffset, BaselineResult& result) {
  std::string file;
  if (!readWholeFile(path, file) || bodyOffset >= file.size()) return false;
  const std::string_view bytes(file);
  return inflateStream(bytes, result.header) && inflateStream(bytes.substr(bodyOffset), result.body);
}

}  // namespace quorlc::bench
