// Writes the files built to hurt a loader into the folder named on the command
// line, with their manifest: stored-block junk between a header and a valid
// body, and bodies whose code is a long run of zero bytes, which compress about
// a thousand to one.
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>

#include "fixture_manifest.h"
#include "hostile_files.h"
#include "format/compression.h"
#include "script_generator.h"

namespace quorlc::bench {
namespace {

constexpr std::uint64_t kKiB = 1024;
constexpr std::uint64_t kMiB = 1024 * kKiB;
constexpr std::uint64_t kGiB = 1024 * kMiB;
constexpr std::size_t kJunkBodyCode = 64 * kKiB;
constexpr std::uint32_t kBodySeed = 1;

struct HostileShape {
  std::string_view name;
  std::uint64_t junkSize;  // stored-block junk between the streams
  std::uint64_t zeroCode;  // 0: an ordinary body of kJunkBodyCode bytes of code
};

constexpr auto kHostileFiles = std::to_array<HostileShape>({
    {"stored-junk-1m", 1 * kMiB, 0},
    {"stored-junk-4m", 4 * kMiB, 0},
    {"stored-junk-16m", 16 * kMiB, 0},
    {"bomb-256m", 0, 256 * kMiB},
    {"bomb-1g", 0, 1 * kGiB},
});

bool writeHostile(const std::filesystem::path& folder, const HostileShape& shape, FixtureInfo& info) {
  info.name = shape.name;
  std::string header;
  if (!compressString(scriptHeader(shape.name), header)) return false;
  std::string bodyStream;
  std::uint64_t bodySize = 0;
  if (shape.zeroCode > 0) {
    if (!zeroCodeBodyStream(shape.zeroCode, bodyStream, bodySize)) return false;
  } else {
    const std::string body = scriptBody(kJunkBodyCode, kBodySeed);
    if (!compressString(body, bodyStream)) return false;
    bodySize = body.size();
  }

  info.fileName = std::string(shape.name) + ".script";
  info.bodyOffset = header.size() + shape.junkSize;
  info.bodySize = bodySize;
  info.codeSize = shape.zeroCode > 0 ? shape.zeroCode : kJunkBodyCode;
  info.junkSize = shape.junkSize;
  std::ofstream out(folder / info.fileName, std::ios::binary | std::ios::trunc);
  const std::string junk = storedBlockJunk(static_cast<std::size_t>(shape.junkSize));
  for (const std::string_view part : {std::string_view(header), std::string_view(junk), std::string_view(bodyStream)})
    out.write(part.data(), static_cast<std::streamsize>(part.size()));
  out.close();
  return static_cast<bool>(out);
}

}  // namespace
}  // namespace quorlc::bench

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: quorlc_make_hostile FOLDER\n";
    return 2;
  }
  const auto write = [](const std::filesystem::path& folder, std::size_t i, quorlc::bench::FixtureInfo& info) {
    return quorlc::bench::writeHostile(folder, quorlc::bench::kHostileFiles[i], info);
  };
  return quorlc::bench::writeFixtureFolder(argv[1], quorlc::bench::kHostileFiles.size(), write, std::cout, std::cerr);
}
