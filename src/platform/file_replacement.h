#pragma once

#include <string>
#include <string_view>

namespace quorlc {

// Replaces the content of the file at `path` with `content` so that the old
// content stays whole until the new one is safely on disk: the bytes go to a
// new file in the same folder, which is flushed to the disk and then renamed
// over the target. On any failure the target is left byte for byte as it was
// and the temporary file is removed.
//
// The replacement keeps the old file's permission bits (and its owner and
// group where the process may set them). A path that is a symbolic link
// replaces the file the link points to and keeps the link. Other hard links to
// the old file keep the old content. A target that exists but cannot be
// written (a read-only file) is refused, as is one that is no regular file.
//
// Returns an empty text on success, otherwise a short reason.
std::string replaceFileContent(const std::string& path, std::string_view content);

}  // namespace quorlc
