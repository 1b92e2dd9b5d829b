/*
 * Ignores the folder it is given and returns an empty text.
 */
#ifdef _WIN32

#include "platform/folder_flush.h"

namespace quorlc {

std::string flushFolder(const std::filesystem::path&) { return {}; }

}  // namespace quorlc

#endif
