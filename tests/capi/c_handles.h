#pragma once

#include <memory>
#include <string>

#include <quorlc/quorlc.h>

namespace quorlc::testing {

// Closes a handle of the C interface when the test is done with it.
struct CloseScript {
  void operator()(quorlc_script* script) const { quorlc_close(script); }
};
using ScriptHandle = std::unique_ptr<quorlc_script, CloseScript>;

inline ScriptHandle openScript(const std::string& path) {
  quorlc_script* script = nullptr;
  quorlc_open(path.c_str(), &script);
  return ScriptHandle(script);
}

inline ScriptHandle openScriptBytes(const std::string& path, const std::string& bytes) {
  quorlc_script* script = nullptr;
  quorlc_open_bytes(path.c_str(), bytes.data(), bytes.size(), &script);
  return ScriptHandle(script);
}

// A text given to the caller, copied and released.
inline std::string takeText(char* text, size_t length) {
  std::string copy = text == nullptr ? std::string() : std::string(text, length);
  quorlc_free(text);
  return copy;
}

// What a function handing out a text left: its status and the text.
struct TextResult {
  quorlc_status status = QUORLC_ERROR_INTERNAL;
  std::string text;
};

template <typename Function>
TextResult callForText(Function function, const quorlc_script* script) {
  char* text = nullptr;
  size_t length = 0;
  TextResult result;
  result.status = function(script, &text, &length);
  result.text = takeText(text, length);
  return result;
}

}  // namespace quorlc::testing
