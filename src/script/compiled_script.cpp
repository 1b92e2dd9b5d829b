#include "script/compiled_script.h"

#include <utility>

#include "script/byte_reader.h"
#include "script/compression.h"
#include "script/whole_file.h"
#include "script/zlib_format.h"

namespace quorlc {
namespace {

// Where the body stream starts: the first offset after 0 from which a complete
// zlib stream decodes. Nothing in the file points to it, so every 0x78 is a
// candidate; candidates whose two-byte header the decoder would refuse at once
// are passed over without a try. On success `body` holds the stream's content.
bool findBody(std::string_view file, std::string& body) {
  for (std::size_t i = 1; i + 1 < file.size(); ++i) {
    if (static_cast<std::uint8_t>(file[i]) != zlib_format::kFirstByte) continue;
    if (!zlib_format::isUsableHeader(zlib_format::kFirstByte, static_cast<std::uint8_t>(file[i + 1]))) continue;
    if (decompressString(file.substr(i), body, kInitialDecompressCapacity)) return true;
  }
  return false;
}

}  // namespace

CompiledScript::CompiledScript(std::string path) : path_(std::move(path)) { load(); }

void CompiledScript::load() {
  std::string file;
  if (!readWholeFile(path_, file)) return;  // missing, unreadable or not a regular file

  // Decoding stops at the end of the first stream, so this is the header alone.
  std::string header;
  if (!decompressString(file, header, kInitialDecompressCapacity)) return;
  if (!readHeader(std::move(header))) return;
  loadState_ = LoadState::HeaderOnly;

  std::string body;
  if (!findBody(file, body)) return;
  std::string().swap(file);  // the raw file is not needed past here; free it (assignment would keep the capacity)
  loadState_ = LoadState::BodyRejected;
  if (!readBody(std::move(body))) return;
  loadState_ = LoadState::Loaded;
  buildEntryLabels();
}

bool CompiledScript::readHeader(std::string content) {
  ByteReader reader(std::move(content));
  const std::uint32_t flags = reader.readU32();
  std::string name = reader.readString8().str();
  const std::uint32_t type = (flags & kTypePresentFlag) ? reader.readU32() : 0;
  ScriptId id = reader.readFixed(kScriptIdSize).str();
  if (!reader.ok()) return false;  // header cut short before the end of the identity

  magicFlags_ = flags;
  name_ = std::move(name);
  type_ = type;
  id_ = std::move(id);
  return true;
}

bool CompiledScript::readBody(std::string content) {
  // The reader works on the content itself and hands it back afterwards, so
  // that a large body is not held twice.
  ByteReader reader(std::move(content));
  struct Restore {
    ByteReader& reader;
    std::string& body;
    ~Restore() { body = std::move(reader).data(); }
  } restore{reader, body_};

  if (reader.readU32() != kBodyMagic) return false;
  if (reader.readU32() != kBodyVersion) return false;

  const std::uint32_t globalMemorySize = reader.readU32();
  std::string readOnlyMemory = reader.readString32().str();
  std::set<std::uint32_t> numberSet = reader.readU32Set();
  std::map<std::uint32_t, std::uint32_t> functionRefs = reader.readU32Map();
  std::vector<std::uint32_t> stateTable = reader.readU32Vector();

  std::vector<CommandEntry> commandTable;
  const std::uint32_t commandCount = reader.readCount(20);  // five u32 per record
  commandTable.reserve(commandCount);
  for (std::uint32_t i = 0; i < commandCount; ++i) {
    CommandEntry command;
    command.entry = reader.readU32();
    for (std::uint32_t& word : command.extra) word = reader.readU32();
    commandTable.push_back(command);
  }

  std::vector<std::uint32_t> eventTable = reader.readU32Vector();
  std::string code = reader.readString32().str();
  if (!reader.ok()) return false;  // body cut short: nothing of it is taken

  globalMemorySize_ = globalMemorySize;
  readOnlyMemory_ = std::move(readOnlyMemory);
  numberSet_ = std::move(numberSet);
  functionRefs_ = std::move(functionRefs);
  stateTable_ = std::move(stateTable);
  commandTable_ = std::move(commandTable);
  eventTable_ = std::move(eventTable);
  code_ = std::move(code);
  return true;
}

void CompiledScript::buildEntryLabels() {
  for (std::uint32_t i = 0; i < stateTable_.size(); ++i) entryLabels_[stateTable_[i]].states.insert(i);
  for (std::uint32_t i = 0; i < commandTable_.size(); ++i) entryLabels_[commandTable_[i].entry].commands.insert(i);
  for (std::uint32_t i = 0; i < eventTable_.size(); ++i) entryLabels_[eventTable_[i]].events.insert(i);
}

}  // namespace quorlc
