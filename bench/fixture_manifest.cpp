/*
 * Keeps the list of generated fixtures as a tab-separated text file, so that one program can write
 * the fixtures and another can find them. Writing a folder collects one record per fixture and
 * stores the manifest last, after every fixture has succeeded. Writer and reader must agree on the
 * field order.
 */
#include "fixture_manifest.h"

#include <fstream>
#include <sstream>
#include <system_error>

namespace quorlc::bench {

std::string codeFileName(const FixtureInfo& fixture) { return fixture.fileName + ".code"; }

std::filesystem::path manifestPath(const std::filesystem::path& folder) { return folder / "fixtures.tsv"; }

bool writeManifest(const std::filesystem::path& folder, const std::vector<FixtureInfo>& fixtures) {
  std::ofstream out(manifestPath(folder));
  for (const FixtureInfo& f : fixtures) {
    out << f.name << '\t' << f.fileName << '\t' << f.bodyOffset << '\t' << f.bodySize << '\t' << f.codeSize << '\t'
        << f.junkSize << '\n';
  }
  // Closing flushes the buffered lines, so a write error that appears only then still reaches the
  // returned state.
  out.close();
  return static_cast<bool>(out);
}

std::optional<std::vector<FixtureInfo>> readManifest(const std::filesystem::path& folder) {
  std::ifstream in(manifestPath(folder));
  if (!in) return std::nullopt;
  std::vector<FixtureInfo> fixtures;
  std::string line;
  while (std::getline(in, line)) {
    // The two names are split at tabs, so they must hold neither a tab nor a newline. The four
    // numbers then skip tabs as whitespace; a missing one fails the stream and rejects the whole
    // manifest.
    std::istringstream fields(line);
    FixtureInfo f;
    std::getline(fields, f.name, '\t');
    std::getline(fields, f.fileName, '\t');
    fields >> f.bodyOffset >> f.bodySize >> f.codeSize >> f.junkSize;
    if (!fields || f.name.empty() || f.fileName.empty()) return std::nullopt;
    fixtures.push_back(std::move(f));
  }
  return fixtures;
}

int writeFixtureFolder(const std::filesystem::path& folder, std::size_t count, const FixtureWriter& writeFixture,
                       std::ostream& out, std::ostream& err) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  std::vector<FixtureInfo> fixtures;
  for (std::size_t i = 0; i < count; ++i) {
    FixtureInfo info;
    // The error message prints info.name, so a callback should fill it in before it can fail.
    if (!writeFixture(folder, i, info)) {
      err << "cannot write fixture " << info.name << " in " << folder.string() << '\n';
      return 1;
    }
    out << info.fileName << ": body at " << info.bodyOffset << ", " << info.bodySize << " bytes decompressed\n";
    fixtures.push_back(std::move(info));
  }
  if (!writeManifest(folder, fixtures)) {
    err << "cannot write " << manifestPath(folder).string() << '\n';
    return 1;
  }
  return 0;
}

}  // namespace quorlc::bench
