#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace quorlc {

// Where the new content of a replaced file goes, piece by piece.
class ContentSink {
 public:
  virtual ~ContentSink() = default;
  // Appends `piece` to the new file. False when it could not be written; the
  // replacement then fails with the system's reason, and the producer should
  // stop and return.
  virtual bool write(std::string_view piece) = 0;
};

// Makes the new content by writing it into the sink in order. Returns an empty
// text when the content is complete, otherwise why it could not be made; the
// replacement then fails with that reason.
using ContentSource = std::function<std::string(ContentSink& sink)>;

// Replaces the content of the file at `path` with what `content` writes, so
// that the old content stays whole until the new one is safely on disk: the
// bytes go to a new file in the same folder, which is flushed to the disk and
// then renamed over the target. On any failure the target is left byte for
// byte as it was and the temporary file is removed.
//
// The replacement keeps the old file's permission bits (and its owner and
// group where the process may set them). A path that is a symbolic link
// replaces the file the link points to and keeps the link. Other hard links to
// the old file keep the old content. A target that exists but cannot be
// written (a read-only file) is refused, as is one that is no regular file.
//
// Returns an empty text on success, otherwise a short reason.
std::string replaceFileContent(const std::string& path, const ContentSource& content);
// The same with content that is already whole in memory.
std::string replaceFileContent(const std::string& path, std::string_view content);

}  // namespace quorlc
