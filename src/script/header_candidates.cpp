#include "script/header_candidates.h"

#include <zlib.h>

#include <algorithm>
#include <limits>
#include <new>

#include "format/compression.h"
#include "format/zlib_format.h"
#include "script/body_search.h"

namespace quorlc {
namespace {

constexpr std::size_t kScratchSize = 64 * 1024;
constexpr std::size_t kMaxSlice = std::numeric_limits<uInt>::max();
// The search counts each failed try's input and output to the byte; a try fed
// in pieces may stop a few bytes from where the same try fed whole stops, so
// each try is counted this much dearer, to err on the side of refusing.
constexpr std::uint64_t kWorkMarginPerTry = 64;

}  // namespace

struct HeaderCandidates::Candidate {
  Candidate() = default;
  Candidate(const Candidate&) = delete;
  Candidate& operator=(const Candidate&) = delete;
  ~Candidate() { inflateEnd(&stream); }

  z_stream stream{};
  std::uint64_t consumed = 0;
  std::uint64_t produced = 0;
};

HeaderCandidates::HeaderCandidates(std::size_t limit) : limit_(limit) {}

HeaderCandidates::~HeaderCandidates() = default;

void HeaderCandidates::feed(std::string_view bytes) {
  if (settled() || bytes.empty()) return;
  for (std::size_t i = 0; i < live_.size() && !settled();) {
    if (decode(*live_[i], bytes)) {
      ++i;
    } else {
      live_.erase(live_.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  // The candidate at offset p - 1 is known once the byte at p, the second of
  // its zlib header, is here.
  for (std::size_t k = 0; k < bytes.size() && fileSize_ + k <= limit_ && !settled(); ++k) {
    const std::uint8_t second = static_cast<std::uint8_t>(bytes[k]);
    if (fileSize_ + k >= 2 && last_ == zlib_format::kFirstByte &&
        zlib_format::isUsableHeader(zlib_format::kFirstByte, second)) {
      start();
      const char head = static_cast<char>(zlib_format::kFirstByte);
      if (!decode(*live_.back(), std::string_view(&head, 1)) || !decode(*live_.back(), bytes.substr(k)))
        live_.pop_back();
    }
    last_ = second;
  }
  fileSize_ += bytes.size();
  if (settled()) live_.clear();
}

bool HeaderCandidates::hideTheBody() {
  // The input ends inside every candidate still decoding: each fails there.
  for (const std::unique_ptr<Candidate>& candidate : live_) spent_ += candidate->consumed + candidate->produced;
  live_.clear();
  const std::uint64_t budget = kSearchWorkPerFileByte * fileSize_ + kSearchWorkAllowance;
  return settled() || spent_ + kWorkMarginPerTry * tried_ > budget;
}

void HeaderCandidates::start() {
  auto candidate = std::make_unique<Candidate>();
  const int init = inflateInit(&candidate->stream);
  if (init == Z_MEM_ERROR) throw std::bad_alloc();
  if (init != Z_OK) {
    unsure_ = true;
    return;
  }
  live_.push_back(std::move(candidate));
  ++tried_;
}

bool HeaderCandidates::decode(Candidate& candidate, std::string_view bytes) {
  if (scratch_.empty()) scratch_.resize(kScratchSize);
  z_stream& stream = candidate.stream;
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  stream.avail_in = 0;
  std::size_t inputLeft = bytes.size();
  for (;;) {
    if (stream.avail_in == 0 && inputLeft > 0) {
      stream.avail_in = static_cast<uInt>(std::min(kMaxSlice, inputLeft));
      inputLeft -= stream.avail_in;
    }
    const uInt given = stream.avail_in;
    stream.next_out = scratch_.data();
    stream.avail_out = static_cast<uInt>(scratch_.size());
    const int result = inflate(&stream, Z_NO_FLUSH);
    candidate.consumed += given - stream.avail_in;
    candidate.produced += scratch_.size() - stream.avail_out;
    if (result == Z_MEM_ERROR) throw std::bad_alloc();
    const bool tooLarge = candidate.produced > kMaxChunkContent;  // the loader's decoder refuses it
    if (result == Z_STREAM_END && !tooLarge) {
      found_ = true;
      return false;
    }
    if (tooLarge || (result != Z_OK && result != Z_BUF_ERROR)) {
      spent_ += candidate.consumed + candidate.produced;
      return false;
    }
    if (stream.avail_out != 0 && stream.avail_in == 0 && inputLeft == 0) return true;
  }
}

}  // namespace quorlc
