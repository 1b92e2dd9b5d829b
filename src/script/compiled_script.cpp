#include "script/compiled_script.h"

#include <utility>

#include "script/body_search.h"
#include "script/byte_reader.h"
#include "script/compression.h"
#include "script/whole_file.h"

namespace quorlc {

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
  if (!findBodyStream(file, file.size(), body)) return;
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
