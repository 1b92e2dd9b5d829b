#include "script/whole_file.h"

#include <filesystem>
#include <fstream>
#include <limits>
#include <system_error>

#include "util/narrow_path.h"

namespace quorlc {

bool readWholeStream(std::istream& in, std::string& out) {
  in.seekg(0, std::ios::end);
  const std::streamoff end = in.tellg();
  if (!in || end < 0) return false;
  if (static_cast<std::uintmax_t>(end) > std::numeric_limits<std::size_t>::max() / 2) return false;
  in.seekg(0, std::ios::beg);

  std::string bytes(static_cast<std::size_t>(end), '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A file that shrank since it was measured is taken as far as it goes.
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  if (in.bad()) return false;
  out = std::move(bytes);
  return true;
}

bool readWholeFile(const std::string& path, std::string& out) {
  // Folders, devices and pipes open on some systems; only a regular file
  // (or a link to one) holds a script.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(fromNarrowPath(path), ec)) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  return readWholeStream(in, out);
}

}  // namespace quorlc
