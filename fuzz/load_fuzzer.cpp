// Loads arbitrary bytes as a compiled script file and saves the result again:
// neither may crash, read out of bounds or leave pool entries behind. Inputs
// whose first byte is odd are taken as the contents of the two streams
// (the second byte gives the header's length) and compressed first, so that
// the parsers behind the checksums are reached.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "script/compiled_script.h"
#include "script/compression.h"
#include "script/string_pool.h"

namespace {

std::string scratchPath(const char* suffix) {
  return "/dev/shm/quorlc-load-fuzz-" + std::to_string(getpid()) + suffix;
}

std::string fileBytes(const std::uint8_t* data, std::size_t size) {
  const std::string raw(reinterpret_cast<const char*>(data), size);
  if (size < 2 || (data[0] & 1) == 0) return raw;
  const std::size_t headerLength = std::min<std::size_t>(data[1], size - 2);
  std::string header;
  std::string body;
  if (!quorlc::compressString(raw.substr(2, headerLength), header) ||
      !quorlc::compressString(raw.substr(2 + headerLength), body))
    std::abort();
  return header + body;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = scratchPath(".bin");
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    const std::string bytes = fileBytes(data, size);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  {
    const quorlc::CompiledScript script(path);
    if (script.loadState() != quorlc::LoadState::NotLoaded) {
      const std::string copy = scratchPath(".out");
      if (script.save(copy)) {
        const quorlc::CompiledScript reloaded(copy);
        if (reloaded.name() != script.name() || reloaded.id() != script.id() || reloaded.body() != script.body())
          std::abort();
      }
      std::remove(copy.c_str());
    }
  }
  if (quorlc::StringPool::instance().size() != 0) std::abort();
  std::remove(path.c_str());
  return 0;
}
