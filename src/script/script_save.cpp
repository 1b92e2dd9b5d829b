#include <quorlc/compiled_script.h>

#include "format/compression.h"
#include "platform/file_replacement.h"
#include "script/header_candidates.h"
#include "script/header_encoder.h"

namespace quorlc {
namespace {

// Why `script` may not be written at all, before anything is compressed; no
// failure when it may.
Failure refusal(const CompiledScript& script, const SaveOptions& options) {
  // Saving a partly read script would replace the file with what little was read.
  if (script.loadState() != LoadState::Loaded && !options.writeAsRead)
    return {script.loadCause(), "the script did not load whole: " + script.loadFailure()};
  // Either would read back as another name or identity.
  if (script.name().size() > 0xFF) return failureOf(Cause::ScriptNameTooLong);
  // Only a script whose header was not read has no identity to write.
  if (script.id().size() != kScriptIdSize)
    return {script.loadState() == LoadState::NotLoaded ? script.loadCause() : Cause::Internal,
            "identity is not 16 bytes long"};
  return {};
}

SaveResult failed(Failure failure) { return {false, std::move(failure.text), {}, failure.cause}; }

// Hands the file's bytes on to the real sink, and to the candidates that
// start inside the header stream.
class WatchedSink : public ContentSink {
 public:
  WatchedSink(ContentSink& sink, HeaderCandidates& candidates) : sink_(sink), candidates_(candidates) {}

  bool write(std::string_view piece) override {
    candidates_.feed(piece);
    refused_ = !sink_.write(piece);
    return !refused_;
  }
  bool refused() const { return refused_; }

 private:
  ContentSink& sink_;
  HeaderCandidates& candidates_;
  bool refused_ = false;
};

// Writes the two streams of the saved file into `sink`, the body compressed
// as it goes. Returns no failure when the file is complete or the sink
// refused a piece (the sink knows why), otherwise why it cannot be written.
Failure writeScriptFile(const CompiledScript& script, ContentSink& sink) {
  const Failure compressionFailed{Cause::Internal, "compression failed"};
  std::string header;
  if (!compressString(script.headerContent(), header)) return compressionFailed;
  HeaderCandidates candidates(header.size());
  WatchedSink watched(sink, candidates);
  if (!watched.write(header)) return {};
  if (!compressInPieces(script.body(), watched)) return watched.refused() ? Failure() : compressionFailed;
  // The loader takes the first complete stream after offset 0 as the body. A
  // name that holds a zlib stream stored verbatim would be taken instead.
  if (candidates.hideTheBody()) return {Cause::Internal, "the name would be read back as the body"};
  return {};
}

}  // namespace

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

SaveResult CompiledScript::toBytes(std::string& file, const SaveOptions& options) const {
  if (Failure refused = refusal(*this, options)) return failed(std::move(refused));
  std::string bytes;
  StringSink sink(bytes);
  if (Failure failure = writeScriptFile(*this, sink)) return failed(std::move(failure));
  file = std::move(bytes);
  return {true};
}

SaveResult CompiledScript::save(const std::string& path, const SaveOptions& options) const {
  if (Failure refused = refusal(*this, options)) return failed(std::move(refused));
  Replacement replaced =
      replaceFileContent(path, [this](ContentSink& sink) { return writeScriptFile(*this, sink); });
  if (replaced.failure) return failed(std::move(replaced.failure));
  return {true, {}, std::move(replaced.warning)};
}

}  // namespace quorlc
