#pragma once

#include <string>
#include <string_view>

namespace quorlc {

// Where content that is made piece by piece goes: a replaced file's
// temporary file, or a text in memory.
class ContentSink {
 public:
  virtual ~ContentSink() = default;
  // Appends `piece`. False when it could not be written; the producer should
  // then stop and return, and the sink's owner knows why.
  virtual bool write(std::string_view piece) = 0;
};

// Appends every piece to a text. Throws std::bad_alloc when the text cannot
// grow.
class StringSink : public ContentSink {
 public:
  explicit StringSink(std::string& text) : text_(text) {}
  bool write(std::string_view piece) override {
    text_.append(piece);
    return true;
  }

 private:
  std::string& text_;
};

}  // namespace quorlc
