#pragma once

#include <gtest/gtest.h>

#include <quorlc/compiled_script.h>
#include "support/script_fixture.h"

namespace quorlc::testing {

// Writes a script file with `body` into `dir` and loads it, as a listing
// request would receive it.
inline CompiledScript loadListedScript(const TempDir& dir, const BodyFields& body) {
  const std::string path = dir.file("listed.qco");
  writeFile(path, scriptFile(HeaderFields{}, body));
  CompiledScript script(path);
  EXPECT_EQ(script.loadState(), LoadState::Loaded);
  return script;
}

}  // namespace quorlc::testing
