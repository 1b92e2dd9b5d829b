// The manual page lists every setting option with the role and identity it gives. The
// page is written by hand, so a new option or a changed identity in the table
// must not leave it behind.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include <quorlc/id_text.h>
#include <quorlc/known_script_ids.h>

namespace quorlc {
namespace {

// Text as the page writes it: a hyphen is the roff escape \- so that it
// renders as a plain minus, not a typographic hyphen.
std::string roffText(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (c == '-') out += '\\';
    out += c;
  }
  return out;
}

std::string manualPageSource() {
  std::ifstream in(std::string(QUORLC_SOURCE_DIR) + "/doc/quorlc-script.1.in", std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(ManualPageTest, ListsEverySettingOptionWithItsRoleAndIdentity) {
  const std::string page = manualPageSource();
  ASSERT_FALSE(page.empty());
  for (const KnownScriptId& entry : kKnownScriptIds) {
    if (!entry.option) continue;
    SCOPED_TRACE(*entry.option);
    const std::string tag = ".TP\n.B " + roffText(*entry.option) + "\n";
    const std::size_t start = page.find(tag);
    ASSERT_NE(start, std::string::npos);
    const std::size_t lineStart = start + tag.size();
    const std::string description = page.substr(lineStart, page.find('\n', lineStart) - lineStart);
    EXPECT_EQ(description, roffText(entry.role) + ": " + roffText(scriptIdText(ScriptId(entry.bytes))));
  }
}

}  // namespace
}  // namespace quorlc
