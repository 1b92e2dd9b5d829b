#include "script/body_search.h"
#include "format/byte_writer.h"
#include <quorlc/compiled_script.h>
#include "format/compression.h"
#include "platform/file_replacement.h"
#include "script/header_encoder.h"

namespace quorlc {

std::string CompiledScript::headerContent() const {
  // The saved flags always carry the type-present bit, so the type is written.
  return encodeHeader({kSavedMagicFlags, name_, type_, id_});
}

bool CompiledScript::writeChunk(std::string& file, std::string_view content) {
  std::string stream;
  if (!compressString(content, stream)) return false;
  file += stream;
  return true;
}

SaveResult CompiledScript::toBytes(std::string& file) const {
  // Either would read back as another name or identity.
  if (name_.size() > 0xFF) return {false, "name longer than 255 bytes"};
  if (id_.size() != kScriptIdSize) return {false, "identity is not 16 bytes long"};

  std::string bytes;
  if (!writeChunk(bytes, headerContent())) return {false, "compression failed"};
  const std::size_t headerStreamSize = bytes.size();
  if (!writeChunk(bytes, body_.view())) return {false, "compression failed"};
  // The loader takes the first complete stream after offset 0 as the body. A
  // name that holds a zlib stream stored verbatim would be taken instead.
  if (findBodyStream(bytes, headerStreamSize).outcome != BodySearch::Outcome::NotFound)
    return {false, "the name would be read back as the body"};
  file = std::move(bytes);
  return {true, {}};
}

SaveResult CompiledScript::save(const std::string& path) const {
  // Both streams are built before the file is touched, so a failure here
  // leaves it as it was.
  std::string file;
  if (SaveResult built = toBytes(file); !built) return built;
  std::string reason = replaceFileContent(path, file);
  if (!reason.empty()) return {false, std::move(reason)};
  return {true, {}};
}

}  // namespace quorlc
