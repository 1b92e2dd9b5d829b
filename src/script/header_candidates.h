#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace quorlc {

// The loader takes the first complete zlib stream after offset 0 as the body,
// so a stream that starts inside a saved file's header stream (a name stored
// verbatim can hold one) would hide the body. This follows every such
// candidate while the file is written, with the bytes that pass, and tells at
// the end whether the loader's body search would stop before the body: a
// candidate decodes completely, or the candidates that fail cost more than the
// search may spend. Only the candidates that are still decoding are held, so
// the file itself never has to be.
class HeaderCandidates {
 public:
  // Candidates start at the offsets from 1 up to (not including) `limit`: the
  // size of the header stream.
  explicit HeaderCandidates(std::size_t limit);
  HeaderCandidates(const HeaderCandidates&) = delete;
  HeaderCandidates& operator=(const HeaderCandidates&) = delete;
  ~HeaderCandidates();

  // Takes the next bytes of the file, in order from its first byte. Throws
  // std::bad_alloc when a candidate's decoder cannot get its memory.
  void feed(std::string_view bytes);
  // After the last byte: true when the loader would not find the body stream
  // at `limit` (or when that cannot be told, which zlib never lets happen).
  bool hideTheBody();

 private:
  struct Candidate;

  // Starts the candidate at the offset before the byte being looked at.
  void start();
  // Decodes `bytes` as the candidate's next input; false once it has ended,
  // complete (found_) or failed (its work added to spent_).
  bool decode(Candidate& candidate, std::string_view bytes);
  bool settled() const { return found_ || unsure_; }

  std::size_t limit_;
  std::uint64_t fileSize_ = 0;
  std::uint8_t last_ = 0;  // the byte before the next one fed
  std::vector<std::unique_ptr<Candidate>> live_;
  std::vector<unsigned char> scratch_;  // where decoded bytes go to be counted
  bool found_ = false;
  bool unsure_ = false;
  std::uint64_t spent_ = 0;
  std::uint64_t tried_ = 0;
};

}  // namespace quorlc
