#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quorlc {

// ASCII letters in lower case; every other byte as it is.
char lowerAscii(char c);

// The name closest to what someone typed, among names offered one by one:
// the same but for letter case, or within two edits (a letter added, dropped
// or changed, or two neighbours swapped), but never more than half of the
// name's `significant` length (an option's name after its dashes). Of equally
// close names, the first offered wins.
class ClosestName {
 public:
  explicit ClosestName(std::string_view typed) : typed_(typed) {}
  void offer(std::string_view name, std::size_t significant);
  void offer(std::string_view name) { offer(name, name.size()); }
  std::optional<std::string_view> best() const { return best_; }

 private:
  std::string_view typed_;
  std::optional<std::string_view> best_;
  std::size_t bestEdits_ = 0;
};

// `text` as a name that people type: blanks at either end dropped, each run
// of blanks inside as one space, letters in lower case ("  AI  Harvester"
// gives "ai harvester").
std::string typedNameKey(std::string_view text);

}  // namespace quorlc
