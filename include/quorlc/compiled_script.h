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
#include <quorlc/config.h>
#include <quorlc/failure.h>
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
// file was not written, and `cause` what kind of failure that is. `warning`
// is set only when it was: the new file is in place, but its folder could not
// be flushed to the disk afterwards, so a crash soon after may bring back the
// old file; it says why ("the folder could not be flushed to the disk:
// <system reason>").
struct SaveResult {
  bool saved = false;
  std::string reason{};
  std::string warning{};
  Cause cause = Cause::None;

  explicit operator bool() const { return saved; }
};

// How CompiledScript::save and toBytes treat a script that did not load whole.
struct SaveOptions {
  // False (the default): such a script is refused, since writing it would
  // replace a file with what little was read of it. True: it is written as
  // read, the header rebuilt from what was read and the body as far as it was
  // loaded (empty when none was found).
  bool writeAsRead = false;
};

// The in-memory model of one compiled script file: a header stream (flags,
// name, type code, identity) followed by a body stream (memory sizes, tables,
// machine code). Every text is a byte string that may hold any byte.
//
// Exceptions: any function of this library that takes memory throws
// std::bad_alloc when none is left, and a script it was changing is then
// unchanged; no other exception leaves a function unless its comment names
// it. Loading and saving report their failures as results, never as
// exceptions. (The locks that let several threads load scripts and draw
// random identities at once would report a failure of the system's mutex as
// std::system_error, which a working system never gives.)
//
// Threads: different scripts may be used from different threads at once, and
// one script may be read (its const members) from several threads at once.
class CompiledScript {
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

  // A reference or view that an accessor below returns points into this
  // script: it ends when the script is destroyed, assigned to or moved from,
  // and when the member it shows is replaced (setName ends name(), setId
  // id(), setBody body(), setCode code()). setBody leaves the code where it
  // was, so a view of the code outlives a new body.
  LoadState loadState() const { return loadState_; }
  // Why the load stopped short of Loaded, in a few words a user can act on
  // ("no such file", "no body stream after the header", ...); empty once loaded.
  const std::string& loadFailure() const QUORLC_LIFETIMEBOUND { return loadFailure_; }
  // The same as a cause: a system cause when the file could not be read at
  // all, else Cause::NotAScript, NoBody or BodyDamaged; Cause::None once loaded.
  Cause loadCause() const { return loadCause_; }

  std::uint32_t magicFlags() const { return magicFlags_; }
  const std::string& name() const QUORLC_LIFETIMEBOUND { return name_; }
  const std::string& path() const QUORLC_LIFETIMEBOUND { return path_; }
  std::uint32_t type() const { return type_; }
  const ScriptId& id() const QUORLC_LIFETIMEBOUND { return id_; }
  std::string_view body() const QUORLC_LIFETIMEBOUND { return body_.view(); }
  std::uint32_t globalMemorySize() const { return globalMemorySize_; }
  const std::string& readOnlyMemory() const QUORLC_LIFETIMEBOUND { return readOnlyMemory_; }
  const SortedSet& numberSet() const QUORLC_LIFETIMEBOUND { return numberSet_; }
  const SortedMap& functionRefs() const QUORLC_LIFETIMEBOUND { return functionRefs_; }
  const std::vector<std::uint32_t>& stateTable() const QUORLC_LIFETIMEBOUND { return stateTable_; }
  const std::vector<CommandEntry>& commandTable() const QUORLC_LIFETIMEBOUND { return commandTable_; }
  const std::vector<std::uint32_t>& eventTable() const QUORLC_LIFETIMEBOUND { return eventTable_; }
  std::string_view code() const QUORLC_LIFETIMEBOUND;
  const std::map<std::uint32_t, EntryLabels>& entryLabels() const QUORLC_LIFETIMEBOUND { return entryLabels_; }

  // Each replaces one member alone; nothing is re-parsed. Only name, type, id
  // and body reach a saved file. The new body may be a view of this script's
  // own body.
  void setName(std::string name) { name_ = std::move(name); }
  void setBody(std::string_view body);
  void setCode(std::string code) {
    ownCode_ = std::move(code);
    codeBody_.reset();
  }
  void setId(ScriptId id) { id_ = std::move(id); }

  // Writes the script to `path` as a compiled script file: a header rebuilt
  // from name, type and identity, then the body as loaded, compressed as it
  // goes into the new file, so a save needs little memory beyond the body's.
  // The file is replaced whole or not at all: on failure it is left byte for
  // byte as it was and no temporary file stays. Refuses a script whose
  // loadState() is not Loaded (unless `options` say to write it as read), a
  // name of more than 255 bytes, an identity that is not 16 bytes long, and a
  // name that would be read back as the body. Prints nothing and leaves this
  // object unchanged. Throws std::bad_alloc when memory runs out, with the file
  // as it was.
  SaveResult save(const std::string& path, const SaveOptions& options = {}) const;
  // The bytes save would write, into `file`; refuses as save does, with `file`
  // unchanged.
  SaveResult toBytes(std::string& file, const SaveOptions& options = {}) const;

  // The content of the header stream that save writes. Throws
  // std::length_error for a name of more than 255 bytes, which its one-byte
  // length cannot give (save and toBytes refuse such a name instead).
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
  bool fail(Cause cause, std::string reason);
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
  // script holds its code once. The first setBody keeps that body aside in
  // codeBody_, so the code stays where views of it point; setCode gives the
  // code bytes of its own.
  std::size_t codeOffset_ = 0;
  std::size_t codeSize_ = 0;
  std::optional<ByteBuffer> codeBody_;
  std::optional<std::string> ownCode_;
  std::map<std::uint32_t, EntryLabels> entryLabels_;
  LoadState loadState_ = LoadState::NotLoaded;
  std::string loadFailure_;
  Cause loadCause_ = Cause::None;
};

}  // namespace quorlc
