#include "platform/whole_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <new>
#include <system_error>

#include "platform/narrow_path.h"

namespace quorlc {
namespace {

// Closes the file on every path out of readFileContent.
struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

std::string cannotRead(const std::string& why) { return "cannot be read: " + why; }

// Folders, devices and pipes open on some systems; only a regular file (or a
// link to one) holds a script.
std::string checkRegularFile(const std::string& path) {
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(fromNarrowPath(path), ec);
  if (status.type() == std::filesystem::file_type::not_found) return "no such file";
  if (ec) return cannotRead(ec.message());
  if (status.type() == std::filesystem::file_type::directory) return "is a folder";
  if (status.type() != std::filesystem::file_type::regular) return "not a regular file";
  return {};
}

}  // namespace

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
  if (!readFileContent(path, content).empty()) return false;
  out.assign(content.view());
  return true;
}

std::string readFileContent(const std::string& path, FileContent& content) {
  if (std::string reason = checkRegularFile(path); !reason.empty()) return reason;
  const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file) return cannotRead(std::strerror(errno));

  // Measured first, so the buffer is allocated once and never filled twice.
  std::error_code ec;
  const std::uintmax_t measured = std::filesystem::file_size(fromNarrowPath(path), ec);
  if (ec) return cannotRead(ec.message());
  if (measured > std::numeric_limits<std::size_t>::max() / 2) return cannotRead("file too large");

  const auto size = static_cast<std::size_t>(measured);
  // malloc leaves the bytes unfilled; at least one byte, so that success is never a null block.
  std::unique_ptr<char, FileContent::Free> bytes(static_cast<char*>(std::malloc(size == 0 ? 1 : size)));
  if (!bytes) throw std::bad_alloc();
  const std::size_t got = std::fread(bytes.get(), 1, size, file.get());
  if (std::ferror(file.get())) return cannotRead(std::strerror(errno));
  // A file that shrank since it was measured is taken as far as it goes.
  content.bytes = std::move(bytes);
  content.size = got;
  return {};
}

}  // namespace quorlc
