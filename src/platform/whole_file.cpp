#include "platform/whole_file.h"

#include <cstdint>
#include <limits>

namespace quorlc {

bool readWholeStream(std::istream& in, std::string& out) {
  // A stream that was read to its end carries eofbit and failbit, which would
  // make every seek below fail.
  in.clear();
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
  FileContent content;
  if (readFileContent(path, content)) return false;
  out.assign(content.view());
  return true;
}

}  // namespace quorlc
