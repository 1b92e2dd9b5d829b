#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace quorlc {

// One type of the QuorlC language, linked to its parent type so that the
// records form one tree. The root has the empty name and is its own parent.
struct LanguageType {
  // The parent is held as its row in kLanguageTypes: a constant table cannot
  // take the addresses of its own rows while it is being built.
  std::size_t parentRow;
  std::string_view name;
  bool flag;

  const LanguageType& parent() const;
};

inline constexpr std::size_t kLanguageTypeCount = 21;

// The language's types: the root first, every record linked to its parent,
// constant for the whole run.
extern const std::array<LanguageType, kLanguageTypeCount> kLanguageTypes;

// The record named `name`, or nullptr when the language has no such type.
const LanguageType* findLanguageType(std::string_view name);

}  // namespace quorlc
