// Pool handles and a script with static storage that are filled only after
// the string pool came into use, so that at exit they are destroyed after any
// pool built as an ordinary static would be. The run must end normally; under
// AddressSanitizer (the sanitize preset) a pool destroyed before them shows as
// a heap-use-after-free and a failed run.
#include <cstdio>
#include <optional>
#include <string>

#include <quorlc/compiled_script.h>

#include "format/byte_keyed_table.h"
#include "format/byte_reader.h"
#include "format/string_pool.h"

namespace {

// Built before main without touching the pool.
quorlc::ByteKeyedTable table;
std::optional<quorlc::PooledString> text;
quorlc::CompiledScript script = quorlc::CompiledScript::fromBytes("empty", "");

}  // namespace

int main() {
  using namespace std::string_literals;
  quorlc::ByteReader reader("\x01\x03\x00\x00\x00" "abc\x02\x00\x00\x00\x00\xFF"s);
  table = quorlc::readByteKeyedTable(reader);
  text.emplace("static text");
  script = quorlc::CompiledScript(QUORLC_SOURCE_DIR "/samples/tank.qcs");
  if (table.size() != 2 || quorlc::StringPool::instance().count("abc") != 1 ||
      script.loadState() != quorlc::LoadState::Loaded) {
    std::fputs("the statics were not filled as expected\n", stderr);
    return 1;
  }
  return 0;
}
