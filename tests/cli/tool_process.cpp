/*
 * Starts the built executable in a process of its own, waits for it to end and hands back its
 * status and what it wrote. There is one runTool for Windows and one for POSIX systems; both take
 * standard input from the null device and send captured output to files in a temporary directory.
 * Files are used where pipes would have to be drained while the tool runs, so long output cannot
 * block it. If the process cannot be started, the current test fails and the status stays at -1;
 * in a POSIX child, a failed setup or exec shows as status 127 instead.
 */
#include "tool_process.h"

#ifdef _WIN32
#include "platform/windows/windows_headers.h"
#else
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace quorlc::testing {

#ifdef _WIN32

namespace {

// One argument as the C runtime's command-line parser reads it back: in
// quotes when it is empty or holds blanks or quotes, with the backslashes
// before a quote doubled.
std::string quotedArgument(const std::string& arg) {
  // Backslashes alone need no quotes, because the parser takes them literally unless a quote
  // follows.
  if (!arg.empty() && arg.find_first_of(" \t\n\v\"") == std::string::npos) return arg;
  std::string quoted = "\"";
  std::size_t backslashes = 0;
  for (const char c : arg) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    // Backslashes are held back until the next character shows what they mean. Before a quote they
    // are doubled and one more escapes the quote, so one backslash and a quote become three
    // backslashes and a quote; before anything else they are written as they were.
    quoted.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
    backslashes = 0;
    quoted += c;
  }
  // The closing quote comes next, so trailing backslashes are doubled too; otherwise the last one
  // would escape it and the argument would run on into the next.
  quoted.append(2 * backslashes, '\\');
  quoted += '"';
  return quoted;
}

// The handle must be inheritable, or the child could not use it as a standard stream.
HANDLE inheritableFile(const std::string& path, DWORD access, DWORD disposition) {
  SECURITY_ATTRIBUTES inherit{};
  inherit.nLength = sizeof inherit;
  inherit.bInheritHandle = TRUE;
  return CreateFileA(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, disposition,
                     FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

ToolRun runTool(const std::vector<std::string>& args, const ToolLimits& limits, ToolOutput output) {
  ToolRun run;
  if (limits.fileSize || limits.addressSpace || output != ToolOutput::Captured) {
    ADD_FAILURE() << "resource limits and other outputs exist only on POSIX systems";
    return run;
  }
  TempDir capture;
  const std::string outPath = capture.file("stdout");
  const std::string errPath = capture.file("stderr");
  std::string commandLine = quotedArgument(QUORLC_SCRIPT_EXE);
  for (const std::string& arg : args) {
    commandLine += ' ';
    commandLine += quotedArgument(arg);
  }
  {
    // The block around these handles closes them before the captured files are read back.
    const OwnedHandle in(inheritableFile("NUL", GENERIC_READ, OPEN_EXISTING));
    const OwnedHandle out(inheritableFile(outPath, GENERIC_WRITE, CREATE_ALWAYS));
    const OwnedHandle err(inheritableFile(errPath, GENERIC_WRITE, CREATE_ALWAYS));
    if (!in || !out || !err) {
      ADD_FAILURE() << "cannot open the tool's standard streams";
      return run;
    }
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in.get();
    startup.hStdOutput = out.get();
    startup.hStdError = err.get();
    PROCESS_INFORMATION process{};
    // The command line is passed through data() because CreateProcessA needs a writable buffer.
    // Handle inheritance must be TRUE for the three streams to reach the child.
    if (!CreateProcessA(QUORLC_SCRIPT_EXE, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                        &process)) {
      ADD_FAILURE() << "cannot start the tool, error " << GetLastError();
      return run;
    }
    const OwnedHandle processHandle(process.hProcess);
    const OwnedHandle threadHandle(process.hThread);
    DWORD status = 0;
    // The wait has no time limit. Unless both calls succeed the status remains -1.
    if (WaitForSingleObject(process.hProcess, INFINITE) == WAIT_OBJECT_0 &&
        GetExitCodeProcess(process.hProcess, &status))
      run.exitStatus = static_cast<int>(status);
  }
  run.out = readFile(outPath);
  run.err = readFile(errPath);
  return run;
}

#else

ToolRun runTool(const std::vector<std::string>& args, const ToolLimits& limits, ToolOutput output) {
  TempDir capture;
  const std::string outPath = capture.file("stdout");
  const std::string errPath = capture.file("stderr");
  std::vector<std::string> words{QUORLC_SCRIPT_EXE};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // argv points into the strings of words, so words must not change from here until the exec.
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  struct sigaction defaultAction {};
  defaultAction.sa_handler = SIG_DFL;
  // A pipe with no reader from the start: the tool's first write meets EPIPE.
  int pipeEnds[2] = {-1, -1};
  if (output == ToolOutput::ClosedPipe) {
    if (::pipe(pipeEnds) != 0) {
      ADD_FAILURE() << "pipe failed";
      return {};
    }
    ::close(pipeEnds[0]);
  }

  // Between fork and exec the child makes only async-signal-safe calls.
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int in = ::open("/dev/null", O_RDONLY);
    const int out = output == ToolOutput::ClosedPipe ? pipeEnds[1]
                    : output == ToolOutput::DeviceFull ? ::open("/dev/full", O_WRONLY)
                                                       : ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // _exit skips the exit handlers and stream buffers copied from the test process, which would
    // otherwise run or be flushed twice.
    if (in < 0 || out < 0 || err < 0 || ::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0) ::_exit(127);
    ::sigaction(SIGXFSZ, &defaultAction, nullptr);
    ::sigaction(SIGPIPE, &defaultAction, nullptr);
    // Set in the child, so the test process keeps its own limits. Soft and hard limit are equal,
    // which stops an unprivileged tool from raising them again.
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

  // Done before the check for a failed fork, so the descriptor is closed on that path too.
  if (pipeEnds[1] >= 0) ::close(pipeEnds[1]);
  ToolRun run;
  if (pid < 0) {
    ADD_FAILURE() << "fork failed";
    return run;
  }
  int raw = 0;
  // A signal can interrupt the wait before the child has ended, and then it is simply begun again.
  while (::waitpid(pid, &raw, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(raw)) run.exitStatus = WEXITSTATUS(raw);
  if (WIFSIGNALED(raw)) run.signal = WTERMSIG(raw);
  // The stdout file is created for captured output alone; in the other modes out stays empty.
  if (output == ToolOutput::Captured) run.out = readFile(outPath);
  run.err = readFile(errPath);
  return run;
}

#endif

}  // namespace quorlc::testing
