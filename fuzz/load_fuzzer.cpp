// Loads arbitrary bytes as a compiled script file (see loadInputFile for the
// inputs that hold stream contents instead). Loading must not crash, read out
// of bounds or leave pool entries behind; the members must be what the load
// state promises; and whatever saves must load back the same: name, type,
// identity, body, what was parsed from it and how far the load got.
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>

#include "fuzz_input.h"
#include <quorlc/compiled_script.h>
#include "format/string_pool.h"

namespace {

// A script saved without a body gets an empty body stream, which is found on
// reading and rejected; every other state reads back as it was.
quorlc::LoadState stateAfterRoundTrip(quorlc::LoadState state) {
  return state == quorlc::LoadState::HeaderOnly ? quorlc::LoadState::BodyRejected : state;
}

bool sameScript(const quorlc::CompiledScript& a, const quorlc::CompiledScript& b) {
  return a.name() == b.name() && a.id() == b.id() && a.type() == b.type() && a.body() == b.body() &&
         a.globalMemorySize() == b.globalMemorySize() && a.readOnlyMemory() == b.readOnlyMemory() &&
         a.numberSet() == b.numberSet() && a.functionRefs() == b.functionRefs() &&
         a.stateTable() == b.stateTable() && a.commandTable() == b.commandTable() &&
         a.eventTable() == b.eventTable() && a.code() == b.code() && a.entryLabels() == b.entryLabels();
}

bool noBodyMembers(const quorlc::CompiledScript& s) {
  return s.globalMemorySize() == 0 && s.readOnlyMemory().empty() && s.numberSet().empty() &&
         s.functionRefs().empty() && s.stateTable().empty() && s.commandTable().empty() && s.eventTable().empty() &&
         s.code().empty() && s.entryLabels().empty();
}

// The entry labels as the tables define them.
std::map<std::uint32_t, quorlc::EntryLabels> labelsOf(const quorlc::CompiledScript& s) {
  std::map<std::uint32_t, quorlc::EntryLabels> labels;
  for (std::uint32_t i = 0; i < s.stateTable().size(); ++i) labels[s.stateTable()[i]].states.insert(i);
  for (std::uint32_t i = 0; i < s.commandTable().size(); ++i) labels[s.commandTable()[i].entry].commands.insert(i);
  for (std::uint32_t i = 0; i < s.eventTable().size(); ++i) labels[s.eventTable()[i]].events.insert(i);
  return labels;
}

bool holdsWhatItsStatePromises(const quorlc::CompiledScript& s) {
  const bool headerRead = s.id().size() == quorlc::kScriptIdSize;
  if ((s.loadState() == quorlc::LoadState::Loaded) != s.loadFailure().empty()) return false;
  switch (s.loadState()) {
    case quorlc::LoadState::NotLoaded:
      return s.magicFlags() == 0 && s.name().empty() && s.type() == 0 && s.id().empty() && s.body().empty() &&
             noBodyMembers(s);
    case quorlc::LoadState::HeaderOnly:
      return headerRead && s.body().empty() && noBodyMembers(s);
    case quorlc::LoadState::BodyRejected:
      return headerRead && noBodyMembers(s);
    case quorlc::LoadState::Loaded:
      return headerRead && s.entryLabels() == labelsOf(s);
  }
  return false;
}

void checkRoundTrip(const quorlc::CompiledScript& script) {
  std::string saved;
  if (!script.toBytes(saved, quorlc::SaveOptions{.writeAsRead = true})) return;
  const auto reloaded = quorlc::CompiledScript::fromBytes(script.path(), saved);
  if (reloaded.loadState() != stateAfterRoundTrip(script.loadState()) || !sameScript(script, reloaded)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string file = quorlc::fuzz::loadInputFile(std::string_view(reinterpret_cast<const char*>(data), size));
  {
    const auto script = quorlc::CompiledScript::fromBytes("fuzz.qcs", file);
    if (!holdsWhatItsStatePromises(script)) std::abort();
    checkRoundTrip(script);
  }
  if (quorlc::StringPool::instance().size() != 0) std::abort();
  return 0;
}
