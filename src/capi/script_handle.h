#pragma once

#include <string>

#include <quorlc/compiled_script.h>

// The script behind a handle of the C interface, with the texts the handle
// hands out. They are made when the script is opened or changed, so reading
// a handle writes nothing and threads may read one handle at once.
struct quorlc_script {
  // `fromFile`: opened from the file at the script's path, which a save
  // without a path then replaces; a script opened from bytes has no file.
  quorlc_script(quorlc::CompiledScript loaded, bool fromFile);

  // Gives the script `id` and its texts; when this throws, the handle is as
  // it was.
  void setId(quorlc::ScriptId id);

  quorlc::CompiledScript script;
  bool fromFile;
  std::string idText;
  std::string idHex;
  std::string typeName;
};
