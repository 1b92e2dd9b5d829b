/*
 * Builds the uncompressed header content in one buffer and moves it out; the save code compresses
 * it afterwards.
 */
#include "script/header_encoder.h"

#include "format/byte_writer.h"

namespace quorlc {

std::string encodeHeader(const ScriptHeader& header) {
  ByteWriter writer;
  writer.writeU32(header.magicFlags);
  writer.writeString8(header.name);
  if (header.magicFlags & CompiledScript::kTypePresentFlag) writer.writeU32(header.type);
  writer.writeRaw(header.id);
  return std::move(writer).data();
}

}  // namespace quorlc
