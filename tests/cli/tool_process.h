#pragma once

// Runs the built quorlc-script executable as a user would, with its standard
// output and standard error captured to files. POSIX only.

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <optional>
#include <string>
#include <vector>

#include "support/script_fixture.h"

namespace quorlc::testing {

struct ToolRun {
  int exitStatus = -1;  // -1 when the process did not exit normally
  int signal = 0;       // the signal that ended it, if one did
  std::string out;
  std::string err;
};

// Resource limits applied to the tool's process alone.
struct ToolLimits {
  std::optional<rlim_t> fileSize{};
  std::optional<rlim_t> addressSpace{};
};

// Runs the tool with `args` after the program name, with standard input from
// /dev/null and SIGXFSZ at its default action, so the tool has to ignore it
// itself.
inline ToolRun runTool(const std::vector<std::string>& args, const ToolLimits& limits = {}) {
  TempDir capture;
  const std::string outPath = capture.file("stdout");
  const std::string errPath = capture.file("stderr");
  std::vector<std::string> words{QUORLC_SCRIPT_EXE};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  struct sigaction defaultAction {};
  defaultAction.sa_handler = SIG_DFL;

  // Between fork and exec the child makes only async-signal-safe calls.
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int in = ::open("/dev/null", O_RDONLY);
    const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0 || err < 0 || ::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0) ::_exit(127);
    ::sigaction(SIGXFSZ, &defaultAction, nullptr);
    if (limits.fileSize) {
      const rlimit limit{*limits.fileSize, *limits.fileSize};
      if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(127);
    }
    if (limits.addressSpace) {
      const rlimit limit{*limits.addressSpace, *limits.addressSpace};
      if (::setrlimit(RLIMIT_AS, &limit) != 0) ::_exit(127);
    }
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }

  ToolRun run;
  if (pid < 0) {
    ADD_FAILURE() << "fork failed";
    return run;
  }
  int raw = 0;
  while (::waitpid(pid, &raw, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(raw)) run.exitStatus = WEXITSTATUS(raw);
  if (WIFSIGNALED(raw)) run.signal = WTERMSIG(raw);
  run.out = readFile(outPath);
  run.err = readFile(errPath);
  return run;
}

}  // namespace quorlc::testing
