#pragma once

#include <string>

#include <quorlc/compiled_script.h>

// The script behind a handle of the C interface, with the texts the handle
// hands out. They are made when the script is opened or changed, so reading
// a handle writes nothing and threads may read one handle at once.
struct quorlc_script {
  explicit quorlc_script(quorlc::CompiledScript loaded);

  // Gives the script `id` and its texts; when this throws, the handle is as
  // it was.
  void setId(quorlc::ScriptId id);

  quorlc::CompiledScript script;
  std::string idText;
  std::string idHex;
  std::string typeName;
};
