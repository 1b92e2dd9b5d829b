/*
 * Turns a ScriptBody into the byte layout that readBody parses, and fills a ScriptBody from a
 * loaded script. Nothing in the output marks where a field begins, so the order of the writes is
 * the format itself and must change together with the reader.
 */
#include "script/body_encoder.h"

#include <limits>
#include <stdexcept>

#include "format/byte_writer.h"

namespace quorlc {
namespace {

// Every table starts with its number of entries as a u32.
void writeCount(ByteWriter& writer, std::size_t count) {
  // Without this check the cast below would drop the high bits: 2^32 + 1 entries would be written
  // as a count of 1.
  if (count > std::numeric_limits<std::uint32_t>::max())
    throw std::length_error("table of 2^32 entries or more has no four-byte count");
  writer.writeU32(static_cast<std::uint32_t>(count));
}

void writeU32List(ByteWriter& writer, const std::vector<std::uint32_t>& values) {
  writeCount(writer, values.size());
  for (std::uint32_t value : values) writer.writeU32(value);
}

}  // namespace

std::string encodeBody(const ScriptBody& body) {
  ByteWriter writer;
  writer.writeU32(body.magic);
  writer.writeU32(body.version);
  writer.writeU32(body.globalMemorySize);
  writer.writeString32(body.readOnlyMemory);
  writeU32List(writer, body.numbers);
  writeCount(writer, body.functionRefs.size());
  for (const auto& [position, function] : body.functionRefs) {
    writer.writeU32(position);
    writer.writeU32(function);
  }
  writeU32List(writer, body.states);
  writeCount(writer, body.commands.size());
  for (const CommandEntry& command : body.commands) {
    // The entry goes before the extra words, as the reader takes them, in records of five u32.
    writer.writeU32(command.entry);
    for (std::uint32_t word : command.extra) writer.writeU32(word);
  }
  writeU32List(writer, body.events);
  writer.writeString32(body.code);
  return std::move(writer).data();
}

ScriptBody bodyOf(const CompiledScript& script) {
  // The magic value and version are left to their defaults, the only ones readBody accepts.
  return {
      .globalMemorySize = script.globalMemorySize(),
      .readOnlyMemory = script.readOnlyMemory(),
      .numbers = {script.numberSet().begin(), script.numberSet().end()},
      .functionRefs = {script.functionRefs().begin(), script.functionRefs().end()},
      .states = script.stateTable(),
      .commands = script.commandTable(),
      .events = script.eventTable(),
      .code = std::string(script.code()),
  };
}

}  // namespace quorlc
