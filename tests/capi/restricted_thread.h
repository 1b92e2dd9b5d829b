#pragma once

// Runs a piece of a test on a thread of its own that the file system treats
// as an ordinary user would be treated, or that sees a folder mounted
// read-only. CI runs as root, whom no permission bit stops: the thread drops
// the capabilities that let root pass them (which on Linux belong to each
// thread), so a file without read permission really cannot be read. Other
// threads keep every privilege they had. Linux only.

#ifdef __linux__

#include <linux/capability.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <thread>

namespace quorlc::testing {

// Runs `work` on a new thread without the capabilities that override file
// permissions; false, with `work` not run, when the system refuses that.
template <typename Work>
bool runWithoutFilePrivileges(Work work) {
  bool ran = false;
  std::thread thread([&] {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    if (::syscall(SYS_capget, &header, data) != 0) return;
    for (const int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
      data[capability / 32].effective &= ~(1u << (capability % 32));
    // The raw call, which changes this thread alone (the C library's would
    // change every thread of the process).
    if (::syscall(SYS_capset, &header, data) != 0) return;
    work();
    ran = true;
  });
  thread.join();
  return ran;
}

// Runs `work` on a new thread that sees `folder` mounted read-only, in a
// mount namespace of its own that ends with the thread; false, with `work`
// not run, when the system allows no such mount (no privilege for it).
template <typename Work>
bool runWithReadOnlyFolder(const std::filesystem::path& folder, Work work) {
  bool ran = false;
  std::thread thread([&] {
    const std::string path = folder.string();
    if (::unshare(CLONE_NEWNS) != 0) return;
    // Nothing mounted here may reach the namespace the other threads see.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return;
    if (::mount(path.c_str(), path.c_str(), nullptr, MS_BIND, nullptr) != 0) return;
    if (::mount(nullptr, path.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) return;
    work();
    ran = true;
  });
  thread.join();
  return ran;
}

}  // namespace quorlc::testing

#endif
