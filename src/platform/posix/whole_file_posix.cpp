#ifndef _WIN32

#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <system_error>

#include "platform/system_failure.h"
#include "platform/whole_file.h"
#include "platform/whole_file_parts.h"

namespace quorlc {
namespace {

// Closes the file on every path out of readFileContent.
struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

// Folders, devices and pipes open on some systems; only a regular file (or a
// link to one) holds a script.
Failure checkRegularFile(const std::string& path) {
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(path, ec);
  if (status.type() == std::filesystem::file_type::not_found) return failureOf(Cause::NoSuchFile);
  if (ec) return cannotRead(errorCodeFailure(ec));
  if (status.type() == std::filesystem::file_type::directory) return failureOf(Cause::IsFolder);
  if (status.type() != std::filesystem::file_type::regular) return failureOf(Cause::NotARegularFile);
  return {};
}

Failure lastError() { return cannotRead(errnoFailure(errno)); }

}  // namespace

Failure readFileContent(const std::string& path, FileContent& content) {
  if (Failure failure = checkRegularFile(path)) return failure;
  const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file) return lastError();

  // Measured first, so the buffer is allocated once and never filled twice.
  // The open file is measured, not the path: a save may rename another file
  // over the path meanwhile, and its size would cut this one short.
  struct stat status {};
  if (::fstat(::fileno(file.get()), &status) != 0) return lastError();
  if (status.st_size < 0) return cannotRead({Cause::System, "file size unknown"});
  const auto measured = static_cast<std::uintmax_t>(status.st_size);
  if (measured > std::numeric_limits<std::size_t>::max() / 2) return cannotRead({Cause::System, "file too large"});

  const auto size = static_cast<std::size_t>(measured);
  std::unique_ptr<char, FileContent::Free> bytes = unfilledBytes(size);
  const std::size_t got = std::fread(bytes.get(), 1, size, file.get());
  if (std::ferror(file.get())) return lastError();
  // A file that shrank since it was measured is taken as far as it goes.
  content.bytes = std::move(bytes);
  content.size = got;
  return {};
}

}  // namespace quorlc

#endif
