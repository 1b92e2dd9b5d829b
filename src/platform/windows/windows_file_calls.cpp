/*
 * Selects the table of Windows calls for the current thread: the one a ScopedWindowsFileCalls
 * installed, or else the system's.
 */
#ifdef _WIN32

#include "platform/windows/windows_file_calls.h"

namespace quorlc {
namespace {

// Per thread, so that a test's failures never reach another thread's files.
thread_local const WindowsFileCalls* tInstalled = nullptr;

}  // namespace

const WindowsFileCalls& systemFileCalls() {
  static const WindowsFileCalls calls{&::GetFileAttributesW, &::CreateFileW,  &::WriteFile,
                                      &::FlushFileBuffers,   &::SetFileInformationByHandle,
                                      &::ReplaceFileW,       &::MoveFileExW,  &::DeleteFileW};
  return calls;
}

const WindowsFileCalls& windowsFileCalls() { return tInstalled != nullptr ? *tInstalled : systemFileCalls(); }

ScopedWindowsFileCalls::ScopedWindowsFileCalls(const WindowsFileCalls& calls) : previous_(tInstalled) {
  // Only the address is kept, so the table must outlive its use here.
  tInstalled = &calls;
}

// Putting back the saved pointer lets scopes nest, as long as they end in reverse order on the
// same thread.
ScopedWindowsFileCalls::~ScopedWindowsFileCalls() { tInstalled = previous_; }

}  // namespace quorlc

#endif
