#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <quorlc/byte_buffer.h>
#include <quorlc/export.h>
#include <quorlc/sorted_table.h>

namespace quorlc {

// A script's 16-byte identity, bytes as stored in the file. Any other length
// (the empty identity of a script whose header was not read) is no identity.
using ScriptId = std::string;
inline constexpr std::size_t kScriptIdSize = 16;

// One record of the command table: the entry position and four words that are
// kept as read.
struct CommandEntry {
  std::uint32_t entry = 0;
  std::array<std::uint32_t, 4> extra{};

  friend bool operator==(const CommandEntry&, const CommandEntry&) = default;
};

// The state, command and event numbers whose entry point is one code position.
struct EntryLabels {
  std::set<std::uint32_t> states;
  std::set<std::uint32_t> commands;
  std::set<std::uint32_t> events;

  friend bool operator==(const EntryLabels&, const EntryLabels&) = default;
};

// How far loading a file got.
enum class LoadState {
  NotLoaded,     // no file, or no complete zlib stream at its start, or a header cut short
  HeaderOnly,    // header read, but no body stream was found
  BodyRejected,  // body stream found, but its magic, version or fields were wrong
  Loaded,
};

// The outcome of CompiledScript::save: `reason` says in a few words why the
// file was not written.
struct SaveResult {
  bool saved = false;
  std::string reason;

  explicit operator bool() const { return saved; }
};

// The in-memory model of one compiled script file: a header stream (flags,
// name, type code, identity) followed by a body stream (memory sizes, tables,
// machine code). Every text is a byte string that may hold any byte.
class QUORLC_EXPORT CompiledScript {
 public:
  static constexpr std::uint32_t kTypePresentFlag = 0x10000000;
  static constexpr std::uint32_t kSavedMagicFlags = 0x39D0A1FF;
  static constexpr std::uint32_t kBodyMagic = 0x004F4351;  // "QCO\0" read little-endian
  static constexpr std::uint32_t kBodyVersion = 2;

  // Loads the file at `path`. Loading never fails loudly: whatever could not be
  // read keeps its initial value (zero or empty), loadState() tells how far it
  // got and loadFailure() why it stopped there.
  explicit CompiledScript(std::string path);
  // Loads `file`, the bytes of a compiled script file, as if read from `path`,
  // which is only recorded.
  static CompiledScript fromBytes(std::string path, std::string_view file);

  LoadState loadState() const { return loadState_; }
  // Why the load stopped short of Loaded, in a few words a user can act on
  // ("no such file", "no body stream after the header", ...); empty once loaded.
  const std::string& loadFailure() const { return loadFailure_; }

  std::uint32_t magicFlags() const { return magicFlags_; }
  const std::string& name() const { return name_; }
  const std::string& path() const { return path_; }
  std::uint32_t type() const { return type_; }
  const ScriptId& id() const { return id_; }
  std::string_view body() const { return body_.view(); }
  std::uint32_t globalMemorySize() const { return globalMemorySize_; }
  const std::string& readOnlyMemory() const { return readOnlyMemory_; }
  const SortedSet& numberSet() const { return numberSet_; }
  const SortedMap& functionRefs() const { return functionRefs_; }
  const std::vector<std::uint32_t>& stateTable() const { return stateTable_; }
  const std::vector<CommandEntry>& commandTable() const { return commandTable_; }
  const std::vector<std::uint32_t>& eventTable() const { return eventTable_; }
  std::string_view code() const;
  const std::map<std::uint32_t, EntryLabels>& entryLabels() const { return entryLabels_; }

  // Each replaces one member alone; nothing is re-parsed. Only name, type, id
  // and body reach a saved file.
  void setName(std::string name) { name_ = std::move(name); }
  void setBody(std::string_view body);
  void setCode(std::string code) { ownCode_ = std::move(code); }
  void setId(ScriptId id) { id_ = std::move(id); }

  // Writes the script to `path` as a compiled script file: a header rebuilt
  // from name, type and identity, then the body as loaded. The file is
  // replaced whole or not at all; see file_replacement.h. Refuses a name of
  // more than 255 bytes or an identity that is not 16 bytes long. Prints
  // nothing and leaves this object unchanged.
  SaveResult save(const std::string& path) const;
  // The bytes save would write, into `file`; refuses as save does, with `file`
  // unchanged.
  SaveResult toBytes(std::string& file) const;

  // The content of the header stream that save writes.
  std::string headerContent() const;
  // Compresses `content` and appends the stream to `file`; false when the
  // compression fails, with `file` unchanged.
  static bool writeChunk(std::string& file, std::string_view content);

 private:
  struct FromBytes {};
  CompiledScript(FromBytes, std::string path, std::string_view file);

  // Reads the header and finds the body stream; false when either fails.
  bool findStreams(std::string_view file);
  void parseBody();
  bool readHeader(std::string content);
  bool readBody();
  // Records why loading stopped; returns false so a step can end with it.
  bool fail(std::string reason);
  void buildEntryLabels();

  std::uint32_t magicFlags_ = 0;
  std::string name_;
  std::string path_;
  std::uint32_t type_ = 0;
  ScriptId id_;
  ByteBuffer body_;
  std::uint32_t globalMemorySize_ = 0;
  std::string readOnlyMemory_;
  SortedSet numberSet_;
  SortedMap functionRefs_;
  std::vector<std::uint32_t> stateTable_;
  std::vector<CommandEntry> commandTable_;
  std::vector<std::uint32_t> eventTable_;
  // The code is the slice of the body where the loader found it, so a large
  // script holds its code once; setCode gives it bytes of its own.
  std::size_t codeOffset_ = 0;
  std::size_t codeSize_ = 0;
  std::optional<std::string> ownCode_;
  std::map<std::uint32_t, EntryLabels> entryLabels_;
  LoadState loadState_ = LoadState::NotLoaded;
  std::string loadFailure_;
};

}  // namespace quorlc
