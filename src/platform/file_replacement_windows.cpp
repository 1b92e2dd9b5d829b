#ifdef _WIN32

#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX  // keep std::min and std::max usable beside <windows.h>
#endif
#include <windows.h>

#include <algorithm>
#include <system_error>

#include "platform/narrow_path.h"
#include "platform/resolved_replacement.h"

namespace quorlc {
namespace {

namespace fs = std::filesystem;

std::string lastErrorText() { return std::system_category().message(static_cast<int>(GetLastError())); }

// Writes each piece whole into the temporary file; the first failure is kept
// for the caller.
class FileSink : public ContentSink {
 public:
  explicit FileSink(HANDLE file) : file_(file) {}

  bool write(std::string_view piece) override {
    if (!failure_.empty()) return false;
    while (!piece.empty()) {
      const DWORD slice = static_cast<DWORD>(std::min<std::size_t>(piece.size(), 1u << 30));
      DWORD done = 0;
      if (!WriteFile(file_, piece.data(), slice, &done, nullptr)) {
        failure_ = lastErrorText();
        return false;
      }
      piece.remove_prefix(done);
    }
    return true;
  }
  const std::string& failure() const { return failure_; }

 private:
  HANDLE file_;
  std::string failure_;
};

}  // namespace

std::string replaceResolved(const fs::path& relativeTarget, const ContentSource& content) {
  // The temporary file and ReplaceFileA both want full names, not bare or relative ones.
  std::error_code ec;
  const fs::path target = fs::absolute(relativeTarget, ec);
  if (ec) return ec.message();
  const std::string targetName = toNarrowPath(target);
  const DWORD attributes = GetFileAttributesA(targetName.c_str());
  const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
  if (exists) {
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return "is a directory";
    if (attributes & FILE_ATTRIBUTE_READONLY) return "file is read-only";
    HANDLE probe = CreateFileA(targetName.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (probe == INVALID_HANDLE_VALUE) return lastErrorText();
    CloseHandle(probe);
  }

  const std::string folder = toNarrowPath(target.parent_path());
  char tempName[MAX_PATH];
  if (GetTempFileNameA(folder.c_str(), "qsc", 0, tempName) == 0) return lastErrorText();
  HANDLE temp = CreateFileA(tempName, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (temp == INVALID_HANDLE_VALUE) {
    const std::string reason = lastErrorText();
    DeleteFileA(tempName);
    return reason;
  }
  FileSink sink(temp);
  std::string reason = content(sink);
  if (reason.empty()) reason = sink.failure();
  if (reason.empty() && !FlushFileBuffers(temp)) reason = lastErrorText();
  if (!CloseHandle(temp) && reason.empty()) reason = lastErrorText();
  // ReplaceFile carries the old attributes over on Windows itself but not under Wine, so the new file
  // gets them first. A read-only file never gets this far.
  constexpr DWORD kKeptAttributes =
      FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
  if (reason.empty() && exists && (attributes & kKeptAttributes) != 0 &&
      !SetFileAttributesA(tempName, attributes & kKeptAttributes))
    reason = lastErrorText();
  if (reason.empty()) {
    // ReplaceFile keeps the old file's attributes and security; a new file is simply moved in place.
    const BOOL moved = exists ? ReplaceFileA(targetName.c_str(), tempName, nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS,
                                             nullptr, nullptr)
                              : MoveFileExA(tempName, targetName.c_str(), MOVEFILE_WRITE_THROUGH);
    if (!moved) reason = lastErrorText();
  }
  if (!reason.empty()) DeleteFileA(tempName);
  return reason;
}

}  // namespace quorlc

#endif
