// Views into a script, compiled by check_dangling.cmake. The legal uses must
// compile without a warning; with QUORLC_DANGLING defined, clang must warn
// (-Wdangling) once on each line marked "dangles", where a view outlives the
// temporary it came from.
#include <cstddef>
#include <string>
#include <string_view>

#include <quorlc/byte_buffer.h>
#include <quorlc/compiled_script.h>

using quorlc::CompiledScript;

std::size_t legalViews(const std::string& path) {
  const CompiledScript script(path);
  const std::string_view code = script.code();
  const std::string& name = script.name();
  std::size_t total = code.size() + name.size();
  for (const auto& ref : script.functionRefs()) total += ref.second;
  // A temporary's view used within the full expression that holds it.
  return total + CompiledScript(path).code().size();
}

#ifdef QUORLC_DANGLING
std::size_t danglingViews(const std::string& path) {
  const std::string_view code = CompiledScript(path).code();  // dangles
  const std::string_view body = CompiledScript(path).body();  // dangles
  const std::string& name = CompiledScript(path).name();  // dangles
  const quorlc::ScriptId& id = CompiledScript(path).id();  // dangles
  const quorlc::SortedMap& refs = CompiledScript(path).functionRefs();  // dangles
  const auto first = quorlc::SortedSet{1, 2}.begin();  // dangles
  const std::string_view bytes = quorlc::ByteBuffer("bytes").view();  // dangles
  return code.size() + body.size() + name.size() + id.size() + refs.size() + *first + bytes.size();
}
#endif
