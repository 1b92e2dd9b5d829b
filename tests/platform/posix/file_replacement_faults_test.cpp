// Every system call a save makes, made to fail in turn, the way a disk or a
// file system can fail it. Up to the rename the old file must stay byte for
// byte as it was, with the save reported and no temporary file left; after
// the rename the new file is in place and a failed flush of the folder is
// reported as such. An interrupted call and a short write are carried on and
// the save succeeds. Both ways of making the new file are swept: nameless
// until it is whole, and, where the file system refuses that, named from the
// start.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/cli_run.h"
#include "platform/posix/system_calls.h"
#include "support/script_fixture.h"

#ifndef _WIN32
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>
#endif

namespace quorlc {
namespace {

#ifndef _WIN32

enum class Call { Status, Open, Write, Fsync, Fchmod, Fchown, Close, Linkat, Rename };

// What happens when the call at `failAt` fails.
enum class Outcome {
  Unchanged,         // the save fails: "cannot save", the old file stays
  Saved,             // the failure does not matter: the save succeeds
  SavedButUnflushed  // the new file is in place, the folder's flush failed
};

// The calls of a save over an existing file, in order.
struct Step {
  Call call;
  const char* what;
  Outcome onError;
  bool repeats;  // once per piece of content
};
// The new file made without a name and linked in once whole.
constexpr Step kNamelessSteps[] = {
    {Call::Status, "status of the target", Outcome::Unchanged, false},
    {Call::Open, "open to check the target is writable", Outcome::Unchanged, false},
    {Call::Close, "close of that check", Outcome::Saved, false},
    {Call::Open, "creation of the nameless file", Outcome::Unchanged, false},
    {Call::Write, "write of a piece of content", Outcome::Unchanged, true},
    {Call::Fsync, "flush of the new file", Outcome::Unchanged, false},
    {Call::Fchmod, "permission bits", Outcome::Unchanged, false},
    {Call::Fchown, "owner and group", Outcome::Unchanged, false},
    {Call::Linkat, "link under a temporary name", Outcome::Unchanged, false},
    {Call::Close, "close of the new file", Outcome::Unchanged, false},
    {Call::Rename, "rename over the target", Outcome::Unchanged, false},
    {Call::Open, "open of the folder", Outcome::SavedButUnflushed, false},
    {Call::Fsync, "flush of the folder", Outcome::SavedButUnflushed, false},
    {Call::Close, "close of the folder", Outcome::Saved, false},
};
// The new file named from the start, where nameless files are refused.
constexpr Step kNamedSteps[] = {
    {Call::Status, "status of the target", Outcome::Unchanged, false},
    {Call::Open, "open to check the target is writable", Outcome::Unchanged, false},
    {Call::Close, "close of that check", Outcome::Saved, false},
    {Call::Open, "creation of the temporary file", Outcome::Unchanged, false},
    {Call::Write, "write of a piece of content", Outcome::Unchanged, true},
    {Call::Fsync, "flush of the temporary file", Outcome::Unchanged, false},
    {Call::Fchmod, "permission bits", Outcome::Unchanged, false},
    {Call::Fchown, "owner and group", Outcome::Unchanged, false},
    {Call::Close, "close of the temporary file", Outcome::Unchanged, false},
    {Call::Rename, "rename over the target", Outcome::Unchanged, false},
    {Call::Open, "open of the folder", Outcome::SavedButUnflushed, false},
    {Call::Fsync, "flush of the folder", Outcome::SavedButUnflushed, false},
    {Call::Close, "close of the folder", Outcome::Saved, false},
};

// How the chosen call fails: with an errno, interrupted once (EINTR), or as
// a write that takes only half of its bytes.
constexpr int kShortWrite = 0;

// The reason a save gives for each injected error: the words of its cause,
// the same on every system, or the system's own text where no cause names it.
std::string reasonFor(int error) {
  switch (error) {
    case kShortWrite:
      return "";
    case ENOSPC:
    case EDQUOT:
      return "no space left on the disk";
    case EACCES:
      return "permission denied";
    default:
      return std::strerror(error);
  }
}

// The calls made so far on this thread, and the one to fail.
struct Injection {
  std::vector<Call> seen;
  std::size_t failAt = static_cast<std::size_t>(-1);
  int error = 0;
  // Nameless files are refused, as a file system without them does, unseen.
  bool namelessRefused = false;
  // The folder of the save, and what it held at the first write.
  std::string folder;
  std::vector<std::string> atFirstWrite;
  // Whether Ctrl+C, a hang-up and kill -TERM were held back at the rename.
  bool signalsHeldAtRename = false;
};

// Whether the signals that end a process from outside are held back on this thread.
bool endingSignalsHeld() {
  sigset_t held;
  pthread_sigmask(SIG_BLOCK, nullptr, &held);
  return sigismember(&held, SIGINT) == 1 && sigismember(&held, SIGHUP) == 1 && sigismember(&held, SIGTERM) == 1;
}
thread_local Injection* injection = nullptr;

// Records `call`; true when it is the one to fail, with errno set.
bool failing(Call call) {
  injection->seen.push_back(call);
  if (injection->seen.size() - 1 != injection->failAt || injection->error == kShortWrite) return false;
  errno = injection->error;
  return true;
}

const SystemCalls kFaultyCalls{
    [](const char* path, struct stat* result) { return failing(Call::Status) ? -1 : realSystemCalls().status(path, result); },
    [](const char* path, int flags, mode_t mode) {
      if (injection->namelessRefused && (flags & O_TMPFILE) == O_TMPFILE) {
        errno = EOPNOTSUPP;
        return -1;
      }
      return failing(Call::Open) ? -1 : realSystemCalls().open(path, flags, mode);
    },
    [](int fd, const void* bytes, std::size_t size) -> ssize_t {
      if (std::count(injection->seen.begin(), injection->seen.end(), Call::Write) == 0)
        injection->atFirstWrite = testing::entriesOf(injection->folder);
      if (failing(Call::Write)) return -1;
      const bool shortWrite = injection->seen.size() - 1 == injection->failAt && injection->error == kShortWrite;
      return realSystemCalls().write(fd, bytes, shortWrite && size > 1 ? size / 2 : size);
    },
    [](int fd) { return failing(Call::Fsync) ? -1 : realSystemCalls().fsync(fd); },
    [](int fd, mode_t mode) { return failing(Call::Fchmod) ? -1 : realSystemCalls().fchmod(fd, mode); },
    [](int fd, uid_t owner, gid_t group) { return failing(Call::Fchown) ? -1 : realSystemCalls().fchown(fd, owner, group); },
    // A failed close has released the descriptor all the same.
    [](int fd) { return failing(Call::Close) ? (realSystemCalls().close(fd), -1) : realSystemCalls().close(fd); },
    [](int fromFolder, const char* from, int toFolder, const char* to, int flags) {
      return failing(Call::Linkat) ? -1 : realSystemCalls().linkat(fromFolder, from, toFolder, to, flags);
    },
    [](const char* from, const char* to) {
      injection->signalsHeldAtRename = endingSignalsHeld();
      return failing(Call::Rename) ? -1 : realSystemCalls().rename(from, to);
    },
};

// Runs `--setscoutid` on `path` in this process with the call at `failAt`
// failing with `error`; the calls made are left in `fault.seen`.
testing::CliRun saveFailing(const std::string& path, Injection& fault) {
  fault.folder = std::filesystem::path(path).parent_path().string();
  injection = &fault;
  testing::CliRun run;
  {
    const SystemCallsOverride faulty(kFaultyCalls);
    run = testing::runCliInProcess({path, "--setscoutid"});
  }
  injection = nullptr;
  return run;
}

// Whether the file system under `folder` makes nameless files.
bool makesNamelessFiles(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

// The steps each recorded call stands for, a repeating step matched as often
// as its call comes; empty when the calls do not follow `expected`.
template <std::size_t kCount>
std::vector<const Step*> stepsOf(const Step (&expected)[kCount], const std::vector<Call>& calls) {
  std::vector<const Step*> steps;
  std::size_t next = 0;
  for (const Step& step : expected) {
    if (next == calls.size() || calls[next] != step.call) return {};
    do steps.push_back(&step);
    while (++next < calls.size() && step.repeats && calls[next] == step.call);
  }
  return next == calls.size() ? steps : std::vector<const Step*>{};
}

TEST(FileReplacementFaultsTest, EverySystemCallOfASaveFailsInTurn) {
  testing::TempDir dir;
  const std::string path = dir.file("unit.qcs");
  // Code that does not compress makes the body stream several pieces long.
  testing::BodyFields body;
  body.code = testing::noise(200000, 17);
  const std::string oldFile = testing::scriptFile({}, body);

  struct Way {
    const char* name;
    bool namelessRefused;
  };
  const Way ways[] = {{"a nameless new file", false}, {"a named new file", true}};
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    if (!way.namelessRefused && !makesNamelessFiles(dir.path().string())) {
      ADD_FAILURE() << "the test folder's file system makes no nameless files: that way is not swept";
      continue;
    }
    // An undisturbed save: the calls it makes and the file it writes.
    testing::writeFile(path, oldFile);
    Injection undisturbed;
    undisturbed.namelessRefused = way.namelessRefused;
    ASSERT_EQ(saveFailing(path, undisturbed).exitStatus, 0);
    const std::string newFile = testing::readFile(path);
    ASSERT_TRUE(newFile != oldFile);
    const std::vector<Call>& calls = undisturbed.seen;
    const std::vector<const Step*> steps =
        way.namelessRefused ? stepsOf(kNamedSteps, calls) : stepsOf(kNamelessSteps, calls);
    ASSERT_FALSE(steps.empty()) << "a save no longer makes the calls of its table in their order";
    ASSERT_GE(std::count(calls.begin(), calls.end(), Call::Write), 3) << "the content fits too few writes";
    // While the content is written, a nameless file leaves the folder as it was.
    EXPECT_EQ(undisturbed.atFirstWrite.size(), way.namelessRefused ? 2u : 1u);
    // No signal ends the save while the new file has a temporary name of its own.
    EXPECT_TRUE(undisturbed.signalsHeldAtRename);
    EXPECT_FALSE(endingSignalsHeld()) << "the signals must be let through after the save";

    const int errors[] = {EIO, ENOSPC, EDQUOT, EACCES, EINTR, kShortWrite};
    for (std::size_t at = 0; at < steps.size(); ++at) {
      for (const int error : errors) {
        if (error == kShortWrite && steps[at]->call != Call::Write) continue;
        SCOPED_TRACE(std::string(steps[at]->what) + " (call " + std::to_string(at) + "): " +
                     (error == kShortWrite ? "short write" : std::strerror(error)));
        testing::writeFile(path, oldFile);
        Injection fault;
        fault.failAt = at;
        fault.error = error;
        fault.namelessRefused = way.namelessRefused;
        const testing::CliRun run = saveFailing(path, fault);
        ASSERT_GT(fault.seen.size(), at) << "the call was never made";

        const Outcome outcome = error == EINTR || error == kShortWrite ? Outcome::Saved : steps[at]->onError;
        const std::string reason = reasonFor(error);
        switch (outcome) {
          case Outcome::Unchanged:
            EXPECT_EQ(run.err, "error: " + path + ": cannot save: " + reason + "\n");
            EXPECT_EQ(run.exitStatus, 1);
            EXPECT_TRUE(testing::readFile(path) == oldFile) << "the old file must stay as it was";
            break;
          case Outcome::Saved:
            EXPECT_EQ(run.err, "");
            EXPECT_EQ(run.exitStatus, 0);
            EXPECT_TRUE(testing::readFile(path) == newFile) << "the new file must be in place";
            break;
          case Outcome::SavedButUnflushed:
            EXPECT_EQ(run.err,
                      "error: " + path + ": saved, but the folder could not be flushed to the disk: " + reason + "\n");
            EXPECT_EQ(run.exitStatus, 1);
            EXPECT_TRUE(testing::readFile(path) == newFile) << "the new file must be in place";
            break;
        }
        EXPECT_EQ(testing::entriesOf(dir.path()), std::vector<std::string>{"unit.qcs"});
      }
    }
  }
}

#else

TEST(FileReplacementFaultsTest, EverySystemCallOfASaveFailsInTurn) {
  GTEST_SKIP() << "the Windows replacement makes other calls";
}

#endif

}  // namespace
}  // namespace quorlc
