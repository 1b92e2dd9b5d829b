#pragma once

// Scripts, answers and a console window for the tests of the dialogue after
// a drop.

#include <cstddef>
#include <filesystem>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

#include <quorlc/known_script_ids.h>

#include "support/script_fixture.h"

namespace quorlc::testing {

// A script file that has the role of `entry`.
inline std::string scriptWithRole(const KnownScriptId& entry) {
  HeaderFields header;
  header.id = std::string(entry.bytes);
  return scriptFile(header, BodyFields());
}

inline const KnownScriptId& knownRole(std::string_view role) {
  for (const KnownScriptId& entry : kKnownScriptIds)
    if (entry.role == role) return entry;
  return kKnownScriptIds[0];
}

inline std::string harvesterFile() { return scriptWithRole(knownRole("harvester")); }

// Takes away or gives back the right to write `path`: no write permission at
// all on POSIX systems, the read-only attribute on Windows.
inline void setWritable(const std::string& path, bool writable) {
  using std::filesystem::perms;
  std::filesystem::permissions(path, perms::owner_write | perms::group_write | perms::others_write,
                               writable ? std::filesystem::perm_options::add : std::filesystem::perm_options::remove);
}

// What a console user types, in turns: each turn ends as Ctrl+Z and Enter
// end a console's input, and the next turn can be read only once the stream
// has been resumed, as the program resumes its standard input.
class TurnsBuffer : public std::streambuf {
 public:
  explicit TurnsBuffer(std::vector<std::string> turns) : turns_(std::move(turns)) { show(); }

  void resume() {
    if (next_ < turns_.size()) ++next_;
    show();
  }

 private:
  void show() {
    if (next_ >= turns_.size()) return setg(nullptr, nullptr, nullptr);
    char* text = turns_[next_].data();
    setg(text, text, text + turns_[next_].size());
  }

  std::vector<std::string> turns_;
  std::size_t next_ = 0;
};

// The rows that a console window `columns` wide shows of `text`, as the
// Windows console writes it: a line wraps at the window's edge, and a line
// that fills the last column leaves the cursor on the next row, so that its
// line break makes an empty row.
inline std::vector<std::string> windowRows(std::string_view text, std::size_t columns) {
  std::vector<std::string> rows;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    const std::string_view line = text.substr(start, end - start);
    for (std::size_t at = 0; at < line.size(); at += columns) rows.emplace_back(line.substr(at, columns));
    if (line.empty() || line.size() % columns == 0) rows.emplace_back();
    start = end + 1;
  }
  return rows;
}

}  // namespace quorlc::testing
