#pragma once

#include <functional>
#include <string>
#include <string_view>

#include <quorlc/failure.h>
#include "platform/content_sink.h"

namespace quorlc {

// Makes the new content by writing it into the sink in order. Returns no
// failure when the content is complete, otherwise why it could not be made;
// the replacement then fails with it. A sink that refuses a piece has its own
// failure, which the replacement gives. An exception thrown here leaves the
// replacement the same way as a failure, and goes on to the caller.
using ContentSource = std::function<Failure(ContentSink& sink)>;

// What replaceFileContent did.
struct Replacement {
  // Why the target was left as it was; no failure once the new content is in
  // place. The reasons of the system's causes are their texts ("permission
  // denied", "is a folder", "file is read-only") on every system.
  Failure failure{};
  // Set only with the new content in place: the folder could not be flushed
  // to the disk after the rename, so a crash soon after may bring back the old
  // content ("the folder could not be flushed to the disk: <reason>").
  std::string warning{};
};

// Replaces the content of the file at `path` with what `content` writes, so
// that the old content stays whole until the new one is safely on disk: the
// bytes go to a new file in the same folder, which is flushed to the disk and
// then renamed over the target. On any failure before the rename the target
// is left byte for byte as it was and the new file is removed.
//
// However the process ends, the new file is not left behind while it is
// written: on Linux it has no name until it is whole (where the file system
// allows; elsewhere a short hidden name beginning with the target's), and on
// Windows it is marked for deletion until then. Only a kill in the few calls
// that then swap it in can leave it.
//
// The replacement keeps the old file's permission bits (and its owner and
// group where the process may set them). A path that is a symbolic link
// replaces the file the link points to and keeps the link. Other hard links to
// the old file keep the old content. A target that exists but cannot be
// written (a read-only file) is refused, as is one that is no regular file.
Replacement replaceFileContent(const std::string& path, const ContentSource& content);
// The same with content that is already whole in memory.
Replacement replaceFileContent(const std::string& path, std::string_view content);

}  // namespace quorlc
