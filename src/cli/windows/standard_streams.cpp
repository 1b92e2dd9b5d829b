/*
 * Prepares both output streams for a run on Windows: binary mode on the C runtime's descriptors,
 * and a converting buffer in front of each stream that is a console.
 */
#include "cli/standard_streams.h"

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <iostream>

#include "cli/windows/windows_console.h"
#include "platform/windows/windows_headers.h"

namespace quorlc {
namespace {

// Null for a stream that is not a console; its saved pointer then stays null too, which tells the
// destructor to leave that stream's buffer alone.
std::unique_ptr<ConsoleBuffer> consoleBufferFor(DWORD stream) {
  const HANDLE handle = GetStdHandle(stream);
  if (!isConsole(handle)) return nullptr;
  return std::make_unique<ConsoleBuffer>([handle](std::u16string_view text) { return writeToConsole(handle, text); });
}

}  // namespace

StandardStreams::StandardStreams()
    : outConsole_(consoleBufferFor(STD_OUTPUT_HANDLE)), errConsole_(consoleBufferFor(STD_ERROR_HANDLE)) {
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  // std::cerr stays tied to std::cout, so the two keep their order on one console.
  if (outConsole_) outSaved_ = std::cout.rdbuf(outConsole_.get());
  if (errConsole_) errSaved_ = std::cerr.rdbuf(errConsole_.get());
}

}  // namespace quorlc
