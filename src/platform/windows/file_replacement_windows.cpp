#ifdef _WIN32

#include <algorithm>
#include <string>

#include "platform/resolved_replacement.h"
#include "platform/windows/console_end_held.h"
#include "platform/windows/windows_error_text.h"
#include "platform/windows/windows_file_calls.h"
#include "platform/windows/windows_path.h"

namespace quorlc {
namespace {

namespace fs = std::filesystem;

Failure lastError() { return windowsFailure(GetLastError()); }

// Whether a name holds a file, as far as the system can tell.
enum class Presence { absent, present, unknown };

Presence presence(const WindowsFileCalls& calls, const std::wstring& name) {
  if (calls.getFileAttributes(name.c_str()) != INVALID_FILE_ATTRIBUTES) return Presence::present;
  const DWORD error = GetLastError();
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? Presence::absent : Presence::unknown;
}

// Writes each piece whole into the temporary file; the first failure is kept
// for the caller.
class FileSink : public ContentSink {
 public:
  FileSink(const WindowsFileCalls& calls, HANDLE file) : calls_(calls), file_(file) {}

  bool write(std::string_view piece) override {
    if (failure_) return false;
    while (!piece.empty()) {
      const DWORD slice = static_cast<DWORD>(std::min<std::size_t>(piece.size(), 1u << 30));
      DWORD done = 0;
      if (!calls_.writeFile(file_, piece.data(), slice, &done, nullptr)) {
        failure_ = lastError();
        return false;
      }
      piece.remove_prefix(done);
    }
    return true;
  }
  const Failure& failure() const { return failure_; }

 private:
  const WindowsFileCalls& calls_;
  HANDLE file_;
  Failure failure_;
};

// The new content's file beside the target, under a short name of the tool's
// own that nothing else used, and the name that the target's old content
// takes while ReplaceFile swaps the two. Until the content is whole the file
// is marked for deletion, so that the system removes it when its handle
// closes, however the process ends: a closed console, a logoff, a kill. The
// file is removed when the object goes away unless keep() was called.
class TemporaryFile {
 public:
  explicit TemporaryFile(const WindowsFileCalls& calls) : calls_(calls) {}
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  ~TemporaryFile() {
    close();
    if (discard_) calls_.deleteFile(name_.c_str());
  }

  // Creates the file in `folder` (a full path ending in a backslash) and
  // marks it for deletion; returns why not when it cannot.
  Failure create(const std::wstring& folder) {
    const std::wstring stem = folder + L"quorlc-" + std::to_wstring(GetCurrentProcessId()) + L"-";
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
      const std::wstring base = stem + std::to_wstring(attempt);
      name_ = base + L".tmp";
      backup_ = base + L".old";
      // The old content must never land on a file that is already there.
      if (presence(calls_, backup_) == Presence::present) continue;
      handle_ = calls_.createFile(name_.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
      if (handle_ != INVALID_HANDLE_VALUE) {
        discard_ = true;
        // A file system that cannot mark it still takes the file: it is
        // then removed on every way out but the process's own end.
        marked_ = markForDeletion(true);
        return {};
      }
      const DWORD error = GetLastError();
      if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) return windowsFailure(error);
    }
    return windowsFailure(ERROR_FILE_EXISTS);
  }

  // Writes the content, flushes it to the disk and gives the file `attributes`
  // (none: leaves them).
  Failure write(const ContentSource& content, DWORD attributes) {
    FileSink sink(calls_, handle_);
    Failure reason = content(sink);
    if (!reason) reason = sink.failure();
    if (!reason && !calls_.flushFileBuffers(handle_)) reason = lastError();
    if (!reason && attributes != 0) {
      // Through the handle: a file marked for deletion cannot be opened by name.
      FILE_BASIC_INFO basic{};
      basic.FileAttributes = attributes;
      if (!calls_.setFileInformation(handle_, FileBasicInfo, &basic, sizeof basic)) reason = lastError();
    }
    return reason;
  }

  // Unmarks the whole file and closes it, ready to be swapped in.
  Failure finish() {
    Failure reason;
    if (marked_ && !markForDeletion(false)) reason = lastError();
    if (!close() && !reason) reason = lastError();
    return reason;
  }

  void keep() { discard_ = false; }
  const std::wstring& name() const { return name_; }
  const std::wstring& backup() const { return backup_; }

 private:
  bool markForDeletion(bool deleted) {
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = deleted ? TRUE : FALSE;
    return calls_.setFileInformation(handle_, FileDispositionInfo, &disposition, sizeof disposition) != 0;
  }

  bool close() {
    if (handle_ == INVALID_HANDLE_VALUE) return true;
    const HANDLE handle = handle_;
    handle_ = INVALID_HANDLE_VALUE;
    return CloseHandle(handle) != 0;
  }

  const WindowsFileCalls& calls_;
  HANDLE handle_ = INVALID_HANDLE_VALUE;
  std::wstring name_;
  std::wstring backup_;
  bool discard_ = false;
  bool marked_ = false;
};

// Where the content is when neither the old nor the new one could be put under
// the target's name for certain: every file that may hold it, kept.
std::string whereTheContentIs(Presence newContent, Presence oldContent, const TemporaryFile& temp) {
  std::string where;
  if (newContent != Presence::absent) where += "; the new content is in " + userPath(temp.name());
  if (oldContent != Presence::absent) where += "; the old content is in " + userPath(temp.backup());
  return where;
}

// Puts the new content in the target's place with ReplaceFile, which keeps the
// old file's creation time, security and streams. Meanwhile the old content
// moves to the backup name, where it can be found and put back whatever
// ReplaceFile reports; nothing that holds the only copy of either content is
// deleted.
Failure swapIn(const WindowsFileCalls& calls, const std::wstring& target, TemporaryFile& temp) {
  temp.keep();
  const wchar_t* targetName = target.c_str();
  const wchar_t* tempName = temp.name().c_str();
  const wchar_t* backupName = temp.backup().c_str();
  if (calls.replaceFile(targetName, tempName, backupName, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)) {
    calls.deleteFile(backupName);
    return {};
  }
  Failure reason = lastError();

  // What ReplaceFile left depends on how far it got (and differs between
  // systems), so it is looked at rather than inferred from the error code.
  const Presence atTarget = presence(calls, target);
  const Presence atTemp = presence(calls, temp.name());
  const Presence atBackup = presence(calls, temp.backup());
  if (atTarget == Presence::present && atTemp == Presence::present) {
    // Nothing moved in: the target is as it was, anything else a spare copy.
    calls.deleteFile(tempName);
    if (atBackup == Presence::present) calls.deleteFile(backupName);
    return reason;
  }
  if (atTarget == Presence::absent) {
    // The old content was moved away (or lost) and the new one never took
    // its place: finish the swap by hand, or else undo it.
    if (atTemp == Presence::present && calls.moveFile(tempName, targetName, MOVEFILE_WRITE_THROUGH)) {
      if (atBackup == Presence::present) calls.deleteFile(backupName);
      return {};
    }
    if (atBackup == Presence::present && calls.moveFile(backupName, targetName, MOVEFILE_WRITE_THROUGH)) {
      if (atTemp == Presence::present) calls.deleteFile(tempName);
      return reason;
    }
  }
  reason.text += whereTheContentIs(atTemp, atBackup, temp);
  return reason;
}

}  // namespace

Failure replaceResolved(const fs::path& resolved, const ContentSource& content) {
  const WindowsPath target = windowsPath(std::wstring_view(resolved.native()));
  // A path that has no wide form names no file.
  if (!target) return {Cause::NoSuchFile, target.error};
  const WindowsFileCalls& calls = windowsFileCalls();

  const DWORD attributes = calls.getFileAttributes(target.path.c_str());
  const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
  if (!exists) {
    // Only a file that is not there is made anew; a query that fails for any
    // other reason gives that reason.
    const DWORD error = GetLastError();
    if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND) return windowsFailure(error);
  } else {
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return failureOf(Cause::IsFolder);
    if (attributes & FILE_ATTRIBUTE_READONLY) return failureOf(Cause::ReadOnlyFile);
    // A file that another program holds open without letting others write
    // and delete it cannot be replaced: refused before anything is written.
    const OwnedHandle probe(calls.createFile(target.path.c_str(), GENERIC_WRITE | DELETE,
                                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!probe) return lastError();
  }

  // ReplaceFile carries the old attributes over on Windows itself but not under
  // Wine, so the new file gets them first. A read-only file never gets this far.
  constexpr DWORD kKeptAttributes =
      FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
  TemporaryFile temp(calls);
  if (Failure reason = temp.create(folderOf(target.path))) return reason;
  if (Failure reason = temp.write(content, exists ? attributes & kKeptAttributes : 0)) return reason;
  const ConsoleEndHeld held;
  if (Failure reason = temp.finish()) return reason;

  if (exists) return swapIn(calls, target.path, temp);
  // A new file: there is no old content to lose, so a failed move only removes the temporary file.
  if (!calls.moveFile(temp.name().c_str(), target.path.c_str(), MOVEFILE_WRITE_THROUGH)) return lastError();
  temp.keep();
  return {};
}

}  // namespace quorlc

#endif
