#include <quorlc/compiled_script.h>

#include <cstdio>
#include <utility>

#include "script/body_search.h"
#include "format/byte_reader.h"
#include "format/compression.h"
#include "format/stream_decoder.h"
#include "platform/whole_file.h"

namespace quorlc {
namespace {

// Flags, a name of up to 255 bytes behind its length, the type and the identity.
constexpr std::size_t kHeaderFieldsMaxSize = 4 + 1 + 255 + 4 + kScriptIdSize;

std::string hexWord(std::uint32_t value) {
  char text[9];
  std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(value));
  return text;
}

}  // namespace

CompiledScript::CompiledScript(std::string path) : path_(std::move(path)) {
  {
    FileContent file;
    if (Failure failure = readFileContent(path_, file)) {
      fail(failure.cause, std::move(failure.text));
      return;
    }
    if (!findStreams(file.view())) return;
  }  // the raw file is freed before the body is parsed
  parseBody();
}

CompiledScript::CompiledScript(FromBytes, std::string path, std::string_view file) : path_(std::move(path)) {
  if (findStreams(file)) parseBody();
}

CompiledScript CompiledScript::fromBytes(std::string path, std::string_view file) {
  return CompiledScript(FromBytes{}, std::move(path), file);
}

bool CompiledScript::fail(Cause cause, std::string reason) {
  loadFailure_ = std::move(reason);
  loadCause_ = cause;
  return false;
}

bool CompiledScript::findStreams(std::string_view file) {
  // Decoding stops at the end of the first stream, so this is the header
  // alone. The whole stream is checked, but only the bytes its fields can
  // occupy are kept, however much it holds.
  {
    const DecoderLease header;
    if (!header->decode(file, kHeaderFieldsMaxSize))
      return fail(Cause::NotAScript, "no zlib stream at the start of the file");
    if (!readHeader(std::string(header->output().view()))) return false;
  }  // the body search leases the same decoder
  loadState_ = LoadState::HeaderOnly;

  BodySearch search = findBodyStream(file, file.size());
  if (search.outcome == BodySearch::Outcome::Abandoned) {
    return fail(Cause::NoBody, "gave up the search for the body: the candidate streams that failed decoded more than " +
                std::to_string(kSearchWorkPerFileByte) + " times the file's size (a file built to slow the search down)");
  }
  if (search.outcome == BodySearch::Outcome::NotFound) return fail(Cause::NoBody, "no body stream after the header");
  body_ = std::move(search.content);
  loadState_ = LoadState::BodyRejected;
  return true;
}

void CompiledScript::parseBody() {
  if (!readBody()) return;
  loadState_ = LoadState::Loaded;
  buildEntryLabels();
}

bool CompiledScript::readHeader(std::string content) {
  ByteReader reader(std::move(content));
  const std::uint32_t flags = reader.readU32();
  std::string name = reader.readString8().str();
  const std::uint32_t type = (flags & kTypePresentFlag) ? reader.readU32() : 0;
  ScriptId id = reader.readFixed(kScriptIdSize).str();
  if (!reader.ok()) return fail(Cause::NotAScript, "the header ends before the identity");

  magicFlags_ = flags;
  name_ = std::move(name);
  type_ = type;
  id_ = std::move(id);
  return true;
}

bool CompiledScript::readBody() {
  ByteReader reader = ByteReader::borrowing(body_.view());
  // A field that runs past the end of the body names the field.
  const auto cut = [this](const char* field) {
    return fail(Cause::BodyDamaged, std::string("the body ends inside its ") + field);
  };

  const std::uint32_t magic = reader.readU32();
  const std::uint32_t version = reader.readU32();
  if (!reader.ok()) return cut("magic value and version");
  if (magic != kBodyMagic)
    return fail(Cause::BodyDamaged,
                "the body's magic value is " + hexWord(magic) + ", expected " + hexWord(kBodyMagic));
  if (version != kBodyVersion)
    return fail(Cause::BodyDamaged, "the body's version is " + std::to_string(version) + ", expected " +
                                        std::to_string(kBodyVersion));

  const std::uint32_t globalMemorySize = reader.readU32();
  if (!reader.ok()) return cut("global memory size");
  std::string readOnlyMemory = reader.readString32().str();
  if (!reader.ok()) return cut("read-only memory");
  SortedSet numberSet(reader.readU32Vector());
  if (!reader.ok()) return cut("number set");
  SortedMap functionRefs(reader.readU32Pairs());
  if (!reader.ok()) return cut("function references");
  std::vector<std::uint32_t> stateTable = reader.readU32Vector();
  if (!reader.ok()) return cut("state table");

  std::vector<CommandEntry> commandTable;
  const std::uint32_t commandCount = reader.readCount(20);  // five u32 per record
  commandTable.reserve(commandCount);
  for (std::uint32_t i = 0; i < commandCount; ++i) {
    CommandEntry command;
    command.entry = reader.readU32();
    for (std::uint32_t& word : command.extra) word = reader.readU32();
    commandTable.push_back(command);
  }
  if (!reader.ok()) return cut("command table");

  std::vector<std::uint32_t> eventTable = reader.readU32Vector();
  if (!reader.ok()) return cut("event table");
  const std::string_view code = reader.readString32Bytes();
  if (!reader.ok()) return cut("code");

  globalMemorySize_ = globalMemorySize;
  readOnlyMemory_ = std::move(readOnlyMemory);
  numberSet_ = std::move(numberSet);
  functionRefs_ = std::move(functionRefs);
  stateTable_ = std::move(stateTable);
  commandTable_ = std::move(commandTable);
  eventTable_ = std::move(eventTable);
  codeOffset_ = static_cast<std::size_t>(code.data() - body_.view().data());
  codeSize_ = code.size();
  return true;
}

std::string_view CompiledScript::code() const {
  if (ownCode_) return *ownCode_;
  return (codeBody_ ? *codeBody_ : body_).view().substr(codeOffset_, codeSize_);
}

void CompiledScript::setBody(std::string_view body) {
  // Copied first: `body` may be a view of the body it replaces.
  ByteBuffer replacement(body);
  // The code keeps the bytes it had, whatever the new body holds, and stays
  // where they are, in the body it was found in, so views of it stay valid.
  if (!ownCode_ && !codeBody_) codeBody_ = std::move(body_);
  body_ = std::move(replacement);
}

void CompiledScript::buildEntryLabels() {
  for (std::uint32_t i = 0; i < stateTable_.size(); ++i) entryLabels_[stateTable_[i]].states.insert(i);
  for (std::uint32_t i = 0; i < commandTable_.size(); ++i) entryLabels_[commandTable_[i].entry].commands.insert(i);
  for (std::uint32_t i = 0; i < eventTable_.size(); ++i) entryLabels_[eventTable_[i]].events.insert(i);
}

}  // namespace quorlc
