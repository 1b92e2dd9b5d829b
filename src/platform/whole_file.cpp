#include "platform/whole_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <new>
#include <system_error>

#ifdef _WIN32
#include <algorithm>

#include "platform/windows/windows_error_text.h"
#include "platform/windows/windows_file_calls.h"
#include "platform/windows/windows_headers.h"
#include "platform/windows/windows_path.h"
#else
#include <sys/stat.h>
#endif

namespace quorlc {
namespace {

std::string cannotRead(const std::string& why) { return "cannot be read: " + why; }

#ifndef _WIN32

// Closes the file on every path out of readFileContent.
struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

// Folders, devices and pipes open on some systems; only a regular file (or a
// link to one) holds a script.
std::string checkRegularFile(const std::string& path) {
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(path, ec);
  if (status.type() == std::filesystem::file_type::not_found) return "no such file";
  if (ec) return cannotRead(ec.message());
  if (status.type() == std::filesystem::file_type::directory) return "is a folder";
  if (status.type() != std::filesystem::file_type::regular) return "not a regular file";
  return {};
}

#endif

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

#ifdef _WIN32

// The wide functions with the long form of the path, so that any name of any
// length opens; the reasons are the system's own.
std::string readFileContent(const std::string& path, FileContent& content) {
  if (path.empty()) return "no such file";
  const WindowsPath name = windowsPath(path);
  if (!name) return cannotRead(name.error);
  const WindowsFileCalls& calls = windowsFileCalls();
  const DWORD attributes = calls.getFileAttributes(name.path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return "no such file";
    return cannotRead(windowsErrorText(error));
  }
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return "is a folder";
  // Shared as the C runtime shares a file that it opens for reading.
  const OwnedHandle file(calls.createFile(name.path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                       OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!file) return cannotRead(windowsErrorText(GetLastError()));
  if (GetFileType(file.get()) != FILE_TYPE_DISK) return "not a regular file";

  // Measured first, so the buffer is allocated once and never filled twice.
  LARGE_INTEGER measured{};
  if (!GetFileSizeEx(file.get(), &measured)) return cannotRead(windowsErrorText(GetLastError()));
  if (static_cast<std::uintmax_t>(measured.QuadPart) > std::numeric_limits<std::size_t>::max() / 2)
    return cannotRead("file too large");

  const auto size = static_cast<std::size_t>(measured.QuadPart);
  // malloc leaves the bytes unfilled; at least one byte, so that success is never a null block.
  std::unique_ptr<char, FileContent::Free> bytes(static_cast<char*>(std::malloc(size == 0 ? 1 : size)));
  if (!bytes) throw std::bad_alloc();
  std::size_t got = 0;
  while (got < size) {
    const DWORD slice = static_cast<DWORD>(std::min<std::size_t>(size - got, 1u << 30));
    DWORD done = 0;
    if (!ReadFile(file.get(), bytes.get() + got, slice, &done, nullptr))
      return cannotRead(windowsErrorText(GetLastError()));
    // A file that shrank since it was measured is taken as far as it goes.
    if (done == 0) break;
    got += done;
  }
  content.bytes = std::move(bytes);
  content.size = got;
  return {};
}

#else

std::string readFileContent(const std::string& path, FileContent& content) {
  if (std::string reason = checkRegularFile(path); !reason.empty()) return reason;
  const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file) return cannotRead(std::strerror(errno));

  // Measured first, so the buffer is allocated once and never filled twice.
  // The open file is measured, not the path: a save may rename another file
  // over the path meanwhile, and its size would cut this one short.
  struct stat status {};
  if (::fstat(::fileno(file.get()), &status) != 0) return cannotRead(std::strerror(errno));
  if (status.st_size < 0) return cannotRead("file size unknown");
  const auto measured = static_cast<std::uintmax_t>(status.st_size);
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

#endif

}  // namespace quorlc
