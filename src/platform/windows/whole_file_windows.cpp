#ifdef _WIN32

#include <algorithm>
#include <cstdint>
#include <limits>

#include "platform/system_failure.h"
#include "platform/whole_file.h"
#include "platform/whole_file_parts.h"
#include "platform/windows/windows_error_text.h"
#include "platform/windows/windows_file_calls.h"
#include "platform/windows/windows_headers.h"
#include "platform/windows/windows_path.h"

namespace quorlc {

namespace {

Failure lastError() { return cannotRead(windowsFailure(GetLastError())); }

}  // namespace

// The wide functions with the long form of the path, so that any name of any
// length opens; the causes are those of the system's errors.
Failure readFileContent(const std::string& path, FileContent& content) {
  if (path.empty()) return failureOf(Cause::NoSuchFile);
  const WindowsPath name = windowsPath(path);
  // A path that has no wide form names no file.
  if (!name) return {Cause::NoSuchFile, "cannot be read: " + name.error};
  const WindowsFileCalls& calls = windowsFileCalls();
  const DWORD attributes = calls.getFileAttributes(name.path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return lastError();
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return failureOf(Cause::IsFolder);
  // Shared as the C runtime shares a file that it opens for reading.
  const OwnedHandle file(calls.createFile(name.path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                       OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!file) return lastError();
  if (GetFileType(file.get()) != FILE_TYPE_DISK) return failureOf(Cause::NotARegularFile);

  // Measured first, so the buffer is allocated once and never filled twice.
  LARGE_INTEGER measured{};
  if (!GetFileSizeEx(file.get(), &measured)) return lastError();
  if (static_cast<std::uintmax_t>(measured.QuadPart) > std::numeric_limits<std::size_t>::max() / 2)
    return cannotRead({Cause::System, "file too large"});

  const auto size = static_cast<std::size_t>(measured.QuadPart);
  std::unique_ptr<char, FileContent::Free> bytes = unfilledBytes(size);
  std::size_t got = 0;
  while (got < size) {
    const DWORD slice = static_cast<DWORD>(std::min<std::size_t>(size - got, 1u << 30));
    DWORD done = 0;
    if (!ReadFile(file.get(), bytes.get() + got, slice, &done, nullptr)) return lastError();
    // A file that shrank since it was measured is taken as far as it goes.
    if (done == 0) break;
    got += done;
  }
  content.bytes = std::move(bytes);
  content.size = got;
  return {};
}

}  // namespace quorlc

#endif
