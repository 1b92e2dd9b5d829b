#pragma once

#include <istream>
#include <string>

namespace quorlc {

// Replaces `out` with the whole content of the regular file at `path` and
// returns true; returns false and leaves `out` alone when the path names no
// regular file or the file cannot be opened or read.
bool readWholeFile(const std::string& path, std::string& out);

// Replaces `out` with the content of `in` from its beginning to its end;
// false (and `out` untouched) when the stream cannot be measured or read.
bool readWholeStream(std::istream& in, std::string& out);

}  // namespace quorlc
