#include "cli/command_line.h"

#include <optional>
#include <stdexcept>

#include "platform/windows/windows_text.h"

// The C runtime's own splitter of the wide command line, which it runs for a
// program with a wide main; the same rules as for the narrow arguments.
extern "C" {
struct QuorlcStartupInfo {
  int newMode;
};
int __cdecl __wgetmainargs(int* argc, wchar_t*** argv, wchar_t*** env, int expandWildcards, QuorlcStartupInfo* info);
}

namespace quorlc {

std::vector<std::string> commandLineArguments(int argc, char** argv) {
  int count = 0;
  wchar_t** words = nullptr;
  wchar_t** environment = nullptr;
  QuorlcStartupInfo info{0};
  // Wildcards stay as they are, as in the narrow arguments.
  if (__wgetmainargs(&count, &words, &environment, 0, &info) < 0 || words == nullptr)
    return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
  std::vector<std::string> args;
  for (int i = 1; i < count; ++i) {
    std::optional<std::string> text = utf8FromWide(words[i]);
    if (!text) throw std::runtime_error("argument " + std::to_string(i) + " is not valid Unicode text");
    args.push_back(std::move(*text));
  }
  return args;
}

}  // namespace quorlc
