#include "support/script_fixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <sstream>

#include "script/byte_writer.h"
#include "script/compression.h"

namespace quorlc::testing {

std::string headerContent(const HeaderFields& header) {
  ByteWriter writer;
  writer.writeU32(header.magicFlags);
  writer.writeString8(header.name);
  if (header.magicFlags & CompiledScript::kTypePresentFlag) writer.writeU32(header.type);
  writer.writeRaw(header.id);
  return std::move(writer).data();
}

std::string bodyContent(const BodyFields& body) {
  ByteWriter writer;
  writer.writeU32(body.magic);
  writer.writeU32(body.version);
  writer.writeU32(body.globalMemorySize);
  writer.writeString32(body.readOnlyMemory);
  writer.writeU32(static_cast<std::uint32_t>(body.numbers.size()));
  for (std::uint32_t n : body.numbers) writer.writeU32(n);
  writer.writeU32(static_cast<std::uint32_t>(body.functionRefs.size()));
  for (auto [position, function] : body.functionRefs) {
    writer.writeU32(position);
    writer.writeU32(function);
  }
  writer.writeU32(static_cast<std::uint32_t>(body.states.size()));
  for (std::uint32_t s : body.states) writer.writeU32(s);
  writer.writeU32(static_cast<std::uint32_t>(body.commands.size()));
  for (const CommandEntry& c : body.commands) {
    writer.writeU32(c.entry);
    for (std::uint32_t w : c.extra) writer.writeU32(w);
  }
  writer.writeU32(static_cast<std::uint32_t>(body.events.size()));
  for (std::uint32_t e : body.events) writer.writeU32(e);
  writer.writeString32(body.code);
  return std::move(writer).data();
}

std::string compressed(const std::string& content) {
  std::string stream;
  EXPECT_TRUE(compressString(content, stream));
  return stream;
}

std::string scriptFile(const HeaderFields& header, const BodyFields& body, const std::string& between,
                       const std::string& after) {
  return compressed(headerContent(header)) + between + compressed(bodyContent(body)) + after;
}

std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void writeFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  ASSERT_TRUE(out.good()) << "cannot write fixture " << path;
}

TempDir::TempDir() {
  static std::atomic<unsigned> counter{0};
  const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
  path_ = std::filesystem::temp_directory_path() /
          ("quorlc-test-" + std::to_string(stamp) + "-" + std::to_string(counter++));
  std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
  std::error_code ec;
  // A test may have taken write permission away from something inside.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(path_, ec))
    std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(path_, ec);
}

}  // namespace quorlc::testing
