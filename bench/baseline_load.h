#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

namespace quorlc::bench {

// Bytes in a buffer that is never filled before it is written, and that grows
// with realloc, which moves large blocks by remapping their pages rather than
// copying them. The least any loader pays to hold a file or a stream's content.
class RawBytes {
 public:
  std::string_view view() const { return {reinterpret_cast<const char*>(bytes_.get()), size_}; }
  std::size_t size() const { return size_; }
  std::size_t capacity() const { return capacity_; }
  unsigned char* data() { return bytes_.get(); }
  // Keeps the first size() bytes; false, with nothing changed, when memory runs out.
  bool reserve(std::size_t capacity);
  void setSize(std::size_t size) { size_ = size; }

 private:
  struct Free {
    void operator()(unsigned char* p) const { std::free(p); }
  };
  std::unique_ptr<unsigned char, Free> bytes_;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

// What the minimal loading loop produces: the content of both streams.
struct BaselineResult {
  RawBytes header;
  RawBytes body;
};

// Inflates the zlib stream at the start of `input` into a buffer that doubles
// whenever it is full. False when the stream is damaged or the input ends
// inside it.
bool inflateStream(std::string_view input, RawBytes& output);

// Reads the whole file at `path`; false when it cannot be read.
bool readFile(const std::string& path, RawBytes& file);

// The least a loader must do: read the file, inflate the header stream at
// offset 0 and the body stream at `bodyOffset`, which the caller already
// knows. False when the file cannot be read or a stream does not inflate.
bool baselineLoad(const std::string& path, std::uint64_t bodyOffset, BaselineResult& result);

}  // namespace quorlc::bench
