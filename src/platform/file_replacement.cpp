#include "platform/file_replacement.h"

#include <filesystem>
#include <system_error>

#include "platform/folder_flush.h"
#include "platform/path_text.h"
#include "platform/resolved_replacement.h"
#include "platform/system_failure.h"

namespace quorlc {
namespace {

namespace fs = std::filesystem;

// Follows a chain of symbolic links to the file they finally name, so the
// replacement lands on that file and the links stay links.
bool resolveLinks(const fs::path& path, fs::path& target, Failure& failure) {
  target = path;
  for (int hops = 0; hops < 40; ++hops) {
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(target, ec))) return true;
    fs::path next = fs::read_symlink(target, ec);
    if (ec) {
      failure = errorCodeFailure(ec);
      return false;
    }
    target = next.is_absolute() ? next : target.parent_path() / next;
  }
  failure = {Cause::System, "too many levels of symbolic links"};
  return false;
}

}  // namespace

Replacement replaceFileContent(const std::string& path, const ContentSource& content) {
  if (path.empty()) return {{Cause::Argument, "empty path"}, {}};
  fs::path target;
  Replacement replacement;
  const std::optional<fs::path> named = pathFromText(path);
  // Such a path names no file.
  if (!named) return {{Cause::NoSuchFile, std::string(kPathNotUtf8)}, {}};
  if (!resolveLinks(*named, target, replacement.failure)) return replacement;
  // Made before the rename, so that nothing after it needs memory unless the
  // flush fails: an exception then would report a failure with the new content
  // already in place.
  const fs::path folder = folderOf(target);
  replacement.failure = replaceResolved(target, content);
  if (!replacement.failure) {
    if (std::string reason = flushFolder(folder); !reason.empty())
      replacement.warning = "the folder could not be flushed to the disk: " + reason;
  }
  return replacement;
}

Replacement replaceFileContent(const std::string& path, std::string_view content) {
  // A failed write is reported by the replacement itself, with the system's reason.
  return replaceFileContent(path, [content](ContentSink& sink) {
    sink.write(content);
    return Failure();
  });
}

}  // namespace quorlc
