// Writes the loader benchmark's fixtures and their manifest into the folder
// named on the command line, each with its code in a file of its own. Every file is built with the library's own
// writer and compressor.
#include <array>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string_view>
#include <string>

#include "code_generator.h"
#include "fixture_manifest.h"
#include "format/compression.h"
#include "script_generator.h"

namespace quorlc::bench {
namespace {

constexpr std::size_t kKiB = 1024;
constexpr std::size_t kMiB = 1024 * kKiB;
constexpr std::uint32_t kBodySeed = 1;
constexpr std::uint32_t kJunkSeed = 2;

struct FixtureShape {
  std::string_view name;
  std::size_t codeSize;
  std::size_t junkSize;  // bytes between the header stream and the body stream
};

// The junk fixtures share one body and one junk seed, so they differ only in
// how much junk the body search must pass.
constexpr auto kFixtures = std::to_array<FixtureShape>({
    {"realistic", 16 * kKiB, 0},
    {"code-4m", 4 * kMiB, 0},
    {"code-64m", 64 * kMiB, 0},
    {"junk-4m", 64 * kKiB, 4 * kMiB},
    {"junk-8m", 64 * kKiB, 8 * kMiB},
    {"junk-16m", 64 * kKiB, 16 * kMiB},
});

bool writeBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  return static_cast<bool>(out);
}

bool writeFixture(const std::filesystem::path& folder, const FixtureShape& shape, FixtureInfo& info) {
  info.name = shape.name;
  const std::string body = scriptBody(shape.codeSize, kBodySeed);
  std::string header;
  std::string bodyStream;
  if (!compressString(scriptHeader(shape.name), header) || !compressString(body, bodyStream)) return false;

  info.fileName = std::string(shape.name) + ".script";
  info.bodyOffset = header.size() + shape.junkSize;
  info.bodySize = body.size();
  info.codeSize = shape.codeSize;
  info.junkSize = shape.junkSize;
  // The code alone as well, for a general disassembler to decode beside the listing.
  return writeBytes(folder / info.fileName, header + junkBytes(shape.junkSize, kJunkSeed) + bodyStream) &&
         writeBytes(folder / codeFileName(info), generateCode(shape.codeSize, kBodySeed).bytes);
}

}  // namespace
}  // namespace quorlc::bench

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: quorlc_make_fixtures FOLDER\n";
    return 2;
  }
  const auto write = [](const std::filesystem::path& folder, std::size_t i, quorlc::bench::FixtureInfo& info) {
    return quorlc::bench::writeFixture(folder, quorlc::bench::kFixtures[i], info);
  };
  return quorlc::bench::writeFixtureFolder(argv[1], quorlc::bench::kFixtures.size(), write, std::cout, std::cerr);
}
