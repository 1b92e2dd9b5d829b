#pragma once

#include <algorithm>
#include <string>
#include <vector>

namespace quorlc::testing {

// The lines of `text`, each with its line break; a last line without one is
// kept as it is.
inline std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t begin = 0; begin < text.size();) {
    const std::size_t end = std::min(text.find('\n', begin), text.size() - 1) + 1;
    lines.push_back(text.substr(begin, end - begin));
    begin = end;
  }
  return lines;
}

}  // namespace quorlc::testing
