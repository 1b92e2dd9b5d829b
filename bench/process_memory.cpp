/*
 * Reads and resets the peak resident size of this process through /proc, and measures a task in a
 * fresh process. For that, peakInChild runs the same executable again, collects its standard
 * output through a pipe and parses it as one report. formatPeakReport and parsePeakReport are the
 * two ends of that exchange and must agree on the order of the fields.
 */
#include "process_memory.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>

namespace quorlc::bench {

std::optional<std::uint64_t> statusKiB(std::string_view field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    // Lines read "VmRSS:    1234 kB".
    if (line.size() <= field.size() || line.compare(0, field.size(), field) != 0 || line[field.size()] != ':') continue;
    // Skips the name and its colon; the extraction then passes the blanks and stops before "kB".
    std::istringstream value(line.substr(field.size() + 1));
    std::uint64_t kib = 0;
    if (value >> kib) return kib;
    return std::nullopt;
  }
  return std::nullopt;
}

bool resetPeakMemory() {
  std::ofstream clearRefs("/proc/self/clear_refs");
  clearRefs << "5";  // resets VmHWM to the current resident size
  // The write is buffered, so a refusal by the kernel shows in the stream's state only after this
  // flush.
  clearRefs.close();
  return static_cast<bool>(clearRefs);
}

std::string formatPeakReport(const PeakReport& report) {
  std::ostringstream out;
  out << report.beforeKiB << ' ' << report.peakKiB << ' ' << (report.peakWasReset ? 1 : 0) << '\n';
  return out.str();
}

std::optional<PeakReport> parsePeakReport(std::string_view text) {
  std::istringstream in{std::string(text)};
  PeakReport report;
  int reset = 0;
  if (!(in >> report.beforeKiB >> report.peakKiB >> reset)) return std::nullopt;
  report.peakWasReset = reset != 0;
  return report;
}

std::optional<PeakReport> peakInChild(const std::vector<std::string>& args) {
  // Everything the child needs is made before fork, so that it only execs.
  std::vector<std::string> argvText{"quorlc_load_bench"};
  argvText.insert(argvText.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // These pointers lead into argvText, which must not change from here until execv.
  for (std::string& arg : argvText) argv.push_back(arg.data());
  argv.push_back(nullptr);

  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return std::nullopt;
  const pid_t child = fork();
  if (child < 0) {
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    return std::nullopt;
  }
  if (child == 0) {
    dup2(pipeEnds[1], STDOUT_FILENO);
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    execv("/proc/self/exe", argv.data());
    // Reached only when execv fails. _exit leaves the parent's copied buffers unflushed, and the
    // nonzero status makes the parent return nullopt.
    _exit(127);
  }

  // While the parent held this end open, read would never report the end of the output.
  close(pipeEnds[1]);
  std::string output;
  char buffer[256];
  for (;;) {
    const ssize_t n = read(pipeEnds[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    output.append(buffer, static_cast<std::size_t>(n));
  }
  close(pipeEnds[0]);
  int status = 0;
  // Waiting comes after the pipe is drained, as a child blocked on a full pipe would never exit. A
  // child ended by a signal counts as failed too.
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return parsePeakReport(output);
}

}  // namespace quorlc::bench
