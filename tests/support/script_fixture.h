#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "script/body_encoder.h"
#include <quorlc/compiled_script.h>

namespace quorlc::testing {

// The fields of a header stream, for building fixture files.
struct HeaderFields {
  std::uint32_t magicFlags = CompiledScript::kSavedMagicFlags;
  std::string name = "fixture";
  std::uint32_t type = 2;  // written only when magicFlags has the type-present bit
  std::string id = std::string("\xEA\xEA\xEA\xEA\x51\x21\x51\x21\x00\x00\x00\x00\x00\x00\x00\x00", 16);
};

// The fields of a body stream, for building fixture files: a loadable body
// with 64 bytes of global memory and everything else empty.
struct BodyFields : ScriptBody {
  BodyFields() { globalMemorySize = 64; }
};

std::string headerContent(const HeaderFields& header);
std::string bodyContent(const BodyFields& body);
// One zlib stream of `content`; fails the test if compression fails.
std::string compressed(const std::string& content);
// A whole file: the header stream, `between`, the body stream, `after`.
std::string scriptFile(const HeaderFields& header, const BodyFields& body, const std::string& between = {},
                       const std::string& after = {});

// `size` deterministic bytes that compress poorly.
std::string noise(std::size_t size, unsigned seed);
// `size` bytes of a 10-byte unit that starts, at each of its 0x78s, a zlib
// stream of stored blocks that runs on to the end of the junk.
std::string storedBlockJunk(std::size_t size);

std::string readFile(const std::filesystem::path& path);
// The names of the entries in `folder`, sorted.
std::vector<std::string> entriesOf(const std::filesystem::path& folder);
void writeFile(const std::filesystem::path& path, const std::string& bytes);

// A fresh folder under the system's temporary folder, removed with its
// content when the object goes away.
class TempDir {
 public:
  TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  ~TempDir();

  const std::filesystem::path& path() const { return path_; }
  std::string file(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

}  // namespace quorlc::testing
