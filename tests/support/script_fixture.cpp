/*
 * Builds compiled scripts for the tests and handles the files they live in. A whole script is two
 * separate zlib streams, header and then body, made by the library's own encoders and compressor,
 * with optional bytes between and after them. TempDir supplies a folder for such files, and the
 * read, write and list helpers show what an operation left there.
 */
#include "support/script_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <sstream>

#include "script/header_encoder.h"
#include "format/compression.h"

namespace quorlc::testing {

std::string headerContent(const HeaderFields& header) {
  return encodeHeader({header.magicFlags, header.name, header.type, header.id});
}

std::string bodyContent(const BodyFields& body) { return encodeBody(body); }

std::string compressed(const std::string& content) {
  std::string stream;
  EXPECT_TRUE(compressString(content, stream));
  return stream;
}

std::string scriptFile(const HeaderFields& header, const BodyFields& body, const std::string& between,
                       const std::string& after) {
  return compressed(headerContent(header)) + between + compressed(bodyContent(body)) + after;
}

std::string noise(std::size_t size, unsigned seed) {
  std::string bytes(size, '\0');
  // Each step of the generator wraps modulo 2^32, and the byte comes from bits 16 to 23 because
  // the lowest bits of such a generator repeat after short periods.
  for (char& b : bytes) b = static_cast<char>((seed = seed * 1103515245u + 12345u) >> 16);
  return bytes;
}

std::string storedBlockJunk(std::size_t size) {
  // The length keeps the zeros. After the zlib header 78 01 comes a stored block that is not the
  // last, with length FFFF and complement 0000. Its data starts at offset 7 and ends at 7 + 65535
  // = 65542, which is offset 2 of a later unit, where the next block header stands.
  const std::string unit("\x78\x01\x00\xFF\xFF\x00\x00\x00\x00\x00", 10);
  std::string junk;
  while (junk.size() < size) junk += unit;
  return junk;
}

std::string readFile(const std::filesystem::path& path) {
  // A file that cannot be opened gives an empty string, not a test failure.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::vector<std::string> entriesOf(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

void writeFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  ASSERT_TRUE(out.good()) << "cannot write fixture " << path;
}

TempDir::TempDir() {
  static std::atomic<unsigned> counter{0};
  // The time keeps runs apart, and the counter keeps apart folders made within one clock tick.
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
