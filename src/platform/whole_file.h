#pragma once

#include <cstddef>
#include <cstdlib>
#include <istream>
#include <memory>
#include <string>
#include <string_view>

#include <quorlc/failure.h>

namespace quorlc {

// Replaces `out` with the whole content of the regular file at `path` and
// returns true; returns false and leaves `out` alone when the path names no
// regular file or the file cannot be opened or read.
bool readWholeFile(const std::string& path, std::string& out);

// Replaces `out` with the content of `in` from its beginning to its end,
// wherever the stream stood and even after it reached its end; false (and
// `out` untouched) when the stream cannot be measured or read.
bool readWholeStream(std::istream& in, std::string& out);

// The bytes of a whole file in a buffer that was not filled before the read.
struct FileContent {
  struct Free {
    void operator()(char* bytes) const { std::free(bytes); }
  };
  std::unique_ptr<char, Free> bytes;
  std::size_t size = 0;

  std::string_view view() const { return {bytes.get(), size}; }
};

// Reads the whole regular file at `path` into `content`. Returns no failure
// on success; otherwise its cause and a short reason a user can act on ("no
// such file", "is a folder", "not a regular file", "cannot be read:
// permission denied", "cannot be read: <system reason>") with `content` left
// alone.
Failure readFileContent(const std::string& path, FileContent& content);

}  // namespace quorlc
