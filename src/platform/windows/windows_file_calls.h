#pragma once

#ifdef _WIN32

#include "platform/windows/windows_headers.h"

namespace quorlc {

// The Windows calls through which a file replacement changes the disk. A test
// puts its own in place of some of them to make the system fail on demand,
// as a real disk, another program or the file system rarely does when asked.
struct WindowsFileCalls {
  decltype(&::GetFileAttributesW) getFileAttributes;
  decltype(&::CreateFileW) createFile;
  decltype(&::WriteFile) writeFile;
  decltype(&::FlushFileBuffers) flushFileBuffers;
  decltype(&::SetFileInformationByHandle) setFileInformation;
  decltype(&::ReplaceFileW) replaceFile;
  decltype(&::MoveFileExW) moveFile;
  decltype(&::DeleteFileW) deleteFile;
};

// The system's own calls.
const WindowsFileCalls& systemFileCalls();

// The calls in effect on this thread: the system's, unless a
// ScopedWindowsFileCalls holds others.
const WindowsFileCalls& windowsFileCalls();

// Puts `calls` in effect on this thread for the object's lifetime.
class ScopedWindowsFileCalls {
 public:
  explicit ScopedWindowsFileCalls(const WindowsFileCalls& calls);
  ScopedWindowsFileCalls(const ScopedWindowsFileCalls&) = delete;
  ScopedWindowsFileCalls& operator=(const ScopedWindowsFileCalls&) = delete;
  ~ScopedWindowsFileCalls();

 private:
  const WindowsFileCalls* previous_;
};

}  // namespace quorlc

#endif
