#include "cli/command_line.h"

#ifdef _WIN32
#include <memory>
#include <optional>
#include <stdexcept>

#include "platform/windows_headers.h"
#include "platform/windows_text.h"
// After <windows.h>, which it needs.
#include <shellapi.h>
#endif

namespace quorlc {

#ifdef _WIN32

namespace {

struct LocalFreer {
  void operator()(LPWSTR* words) const { LocalFree(words); }
};

}  // namespace

std::vector<std::string> commandLineArguments(int argc, char** argv) {
  int count = 0;
  const std::unique_ptr<LPWSTR, LocalFreer> words(CommandLineToArgvW(GetCommandLineW(), &count));
  // The narrow arguments are all there is when the system cannot split the line.
  if (!words) return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
  std::vector<std::string> args;
  for (int i = 1; i < count; ++i) {
    std::optional<std::string> text = utf8FromWide(words.get()[i]);
    if (!text) throw std::runtime_error("argument " + std::to_string(i) + " is not valid Unicode text");
    args.push_back(std::move(*text));
  }
  return args;
}

#else

std::vector<std::string> commandLineArguments(int argc, char** argv) {
  return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

#endif

}  // namespace quorlc
