#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <ostream>
#include <optional>
#include <string>
#include <vector>

namespace quorlc::bench {

// What the fixture generator knows about one fixture file and the benchmark
// needs: where the body stream starts and how large its parts are.
struct FixtureInfo {
  std::string name;
  std::string fileName;          // inside the fixture folder
  std::uint64_t bodyOffset = 0;  // where the body stream starts in the file
  std::uint64_t bodySize = 0;    // decompressed body stream
  std::uint64_t codeSize = 0;
  std::uint64_t junkSize = 0;  // bytes between the two streams
};

// The file beside a fixture that holds its code alone, where its generator
// writes one.
std::string codeFileName(const FixtureInfo& fixture);

// The manifest's place in a fixture folder.
std::filesystem::path manifestPath(const std::filesystem::path& folder);

// Writes one tab-separated line per fixture; false when the file cannot be
// written.
bool writeManifest(const std::filesystem::path& folder, const std::vector<FixtureInfo>& fixtures);

// The fixtures listed in the folder's manifest; nullopt when it is missing or
// a line does not parse.
std::optional<std::vector<FixtureInfo>> readManifest(const std::filesystem::path& folder);

// Writes a folder of fixtures and its manifest: creates `folder`, calls
// `writeFixture` for each index below `count` (it writes the file and fills in
// its FixtureInfo), tells on `out` where each body lies and on `err` what
// failed. Returns a process exit status.
using FixtureWriter = std::function<bool(const std::filesystem::path& folder, std::size_t index, FixtureInfo& info)>;
int writeFixtureFolder(const std::filesystem::path& folder, std::size_t count, const FixtureWriter& writeFixture,
                       std::ostream& out, std::ostream& err);

}  // namespace quorlc::bench
