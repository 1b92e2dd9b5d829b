/*
 * Cuts after the last separator: "a/b.txt" gives "b.txt", "b.txt" stays whole and "a/" gives an
 * empty name.
 */
#include "cli/file_name.h"

#include <filesystem>

namespace quorlc {

std::string_view fileName(std::string_view path) {
  constexpr std::string_view kSeparators = std::filesystem::path::preferred_separator == '\\' ? "\\/" : "/";
  const std::size_t last = path.find_last_of(kSeparators);
  return last == std::string_view::npos ? path : path.substr(last + 1);
}

}  // namespace quorlc
