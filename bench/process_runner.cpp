/*
 * Runs one program until it ends or its deadline passes, and measures its wall time and peak
 * memory. runProcess blocks SIGCHLD and forks; the child execs with its output sent to /dev/null,
 * while the parent alternates a non-blocking wait4 with a sigtimedwait that sleeps until SIGCHLD
 * or the deadline. The signal only wakes the loop: it is wait4 that tells whether the child has
 * ended.
 */
#include "process_runner.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>

namespace quorlc::bench {
namespace {

using Clock = std::chrono::steady_clock;

// SIGCHLD stays blocked in the parent while a child runs, so that sigtimedwait
// can wait for the child's end with a deadline; the old mask comes back after.
class ChildSignalBlock {
 public:
  ChildSignalBlock() {
    sigemptyset(&set_);
    sigaddset(&set_, SIGCHLD);
    sigprocmask(SIG_BLOCK, &set_, &old_);
  }
  ChildSignalBlock(const ChildSignalBlock&) = delete;
  ChildSignalBlock& operator=(const ChildSignalBlock&) = delete;
  ~ChildSignalBlock() { sigprocmask(SIG_SETMASK, &old_, nullptr); }

  const sigset_t& set() const { return set_; }
  const sigset_t& old() const { return old_; }

 private:
  sigset_t set_;
  sigset_t old_;
};

// Splits the time left into seconds and nanoseconds: 1.25 s gives {1, 250000000}. A past deadline
// gives zero, which makes sigtimedwait poll without sleeping.
timespec untilDeadline(Clock::time_point deadline) {
  const auto left = std::chrono::duration<double>(deadline - Clock::now()).count();
  if (left <= 0) return {0, 0};
  timespec ts{};
  ts.tv_sec = static_cast<time_t>(left);
  ts.tv_nsec = static_cast<long>((left - std::floor(left)) * 1e9);
  return ts;
}

}  // namespace

ProcessRun runProcess(const std::vector<std::string>& argv, double timeoutSeconds) {
  // Everything the child needs is made before fork, so that it only execs.
  std::vector<std::string> args = argv;
  std::vector<char*> pointers;
  for (std::string& arg : args) pointers.push_back(arg.data());
  pointers.push_back(nullptr);

  ProcessRun run;
  const ChildSignalBlock block;
  const Clock::time_point start = Clock::now();
  const pid_t child = fork();
  if (child < 0) return run;
  if (child == 0) {
    // The signal mask survives execv, so without this the program would start with SIGCHLD
    // blocked.
    sigprocmask(SIG_SETMASK, &block.old(), nullptr);
    const int devNull = open("/dev/null", O_RDWR);
    dup2(devNull, STDOUT_FILENO);
    dup2(devNull, STDERR_FILENO);
    execv(pointers[0], pointers.data());
    // Reached only when execv fails. _exit leaves the stdio buffers copied from the parent
    // unflushed, and the parent sees status 127 with started true.
    _exit(127);
  }
  run.started = true;

  const Clock::time_point deadline =
      start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(timeoutSeconds));
  int status = 0;
  rusage usage{};
  for (;;) {
    // A child that ends just after this check leaves its blocked SIGCHLD pending, so the wait
    // below returns at once.
    const pid_t reaped = wait4(child, &status, WNOHANG, &usage);
    if (reaped == child) break;
    const timespec wait = untilDeadline(deadline);
    // Only EAGAIN means that the time ran out; after a signal or EINTR the loop checks the child
    // again, with less time left.
    if (sigtimedwait(&block.set(), nullptr, &wait) < 0 && errno == EAGAIN) {
      kill(child, SIGKILL);
      while (wait4(child, &status, 0, &usage) < 0 && errno == EINTR) {
      }
      run.timedOut = true;
      break;
    }
  }
  run.ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  run.peakKiB = static_cast<std::uint64_t>(usage.ru_maxrss);
  if (!run.timedOut && WIFEXITED(status)) run.exitStatus = WEXITSTATUS(status);
  return run;
}

}  // namespace quorlc::bench
