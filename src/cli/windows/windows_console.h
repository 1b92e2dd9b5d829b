#pragma once

#include <string_view>

namespace quorlc {

// True when `handle` (a standard stream's) is a console.
bool isConsole(void* handle);

// Shows `text` on the console `handle` as characters, whatever its code page.
// False when the console took less than all of it.
bool writeToConsole(void* handle, std::u16string_view text);

}  // namespace quorlc
