#pragma once

#include <string_view>

namespace quorlc {

// The last part of `path`, after its last separator ('/', and on Windows '\\'
// too): what the dialogue calls a dropped file, whose folder is the one the
// user dropped it from, and whose whole path would wrap the line.
std::string_view fileName(std::string_view path);

}  // namespace quorlc
