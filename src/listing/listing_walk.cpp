#include "listing/listing_walk.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "listing/decode_table.h"

namespace quorlc {

namespace {

constexpr std::string_view kHeaderStart = "     \t; ";
constexpr std::string_view kStateLabel = "state State";
constexpr std::string_view kCommandLabel = "command Command";
constexpr std::string_view kEventLabel = "event Event";
constexpr std::string_view kFunctionComment = "\t; Function";
constexpr std::size_t kMaxDecimalDigits = 10;  // of a 32-bit number

char* copyText(char* out, std::string_view text) {
  std::memcpy(out, text.data(), text.size());
  return out + text.size();
}

// Unsigned decimal digits, as decimalText gives them.
char* writeDecimal(char* out, std::uint32_t value) {
  char digits[kMaxDecimalDigits];
  char* begin = digits + kMaxDecimalDigits;
  do {
    *--begin = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  return copyText(out, std::string_view(begin, static_cast<std::size_t>(digits + kMaxDecimalDigits - begin)));
}

// The little-endian operand of `size` bytes (0, 1, 2 or 4) at `bytes`,
// sign-extended from its top byte.
std::int32_t readOperand(const unsigned char* bytes, std::size_t size) {
  switch (size) {
    case 1:
      return static_cast<std::int8_t>(bytes[0]);
    case 2:
      return static_cast<std::int16_t>(static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8));
    case 4:
      return static_cast<std::int32_t>(static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
                                       static_cast<std::uint32_t>(bytes[2]) << 16 |
                                       static_cast<std::uint32_t>(bytes[3]) << 24);
    default:
      return 0;
  }
}

// Decodes the instructions from `start` up to `end` and tells `lines` about
// each: begin() at its start, header() for each of its header lines, line()
// for the instruction line; any of them returns false to end the walk.
// Returns why decoding had to stop, or the empty text. An instruction that
// runs past the code is found before any of its lines are told.
template <typename Lines>
std::string walkListing(const CompiledScript& script, std::uint64_t start, std::uint64_t end, Lines& lines) {
  const DecodeTable& table = sharedDecodeTable();
  const std::string_view codeText = script.code();
  const auto* const code = reinterpret_cast<const unsigned char*>(codeText.data());
  const std::uint64_t size = codeText.size();
  // Both are ordered by position, and positions only grow: each is passed once.
  const auto& labelMap = script.entryLabels();
  auto labels = labelMap.lower_bound(static_cast<std::uint32_t>(std::min<std::uint64_t>(start, UINT32_MAX)));
  const SortedMap& functionRefs = script.functionRefs();
  auto function = std::lower_bound(functionRefs.begin(), functionRefs.end(), start,
                                   [](const SortedMap::value_type& entry, std::uint64_t p) { return entry.first < p; });

  for (std::uint64_t position = start; position != end;) {
    if (position >= size) {
      return "code listing: no instruction at position " + std::to_string(position) + ": the code ends at position " +
             std::to_string(size) + " before the end position " + std::to_string(end) + " is met";
    }
    const InstructionForm& form = table.match(code + position, size - position);
    const std::uint64_t operandPosition = position + form.opcodeLength;
    if (form.operandSize > size - operandPosition) {
      return "code listing: the operand of the instruction at position " + std::to_string(position) +
             " runs past the end of the code at position " + std::to_string(size);
    }
    const std::uint64_t next = operandPosition + form.operandSize;
    if (!lines.begin(position)) return {};

    while (labels != labelMap.end() && labels->first < position) ++labels;
    if (labels != labelMap.end() && labels->first == position) {
      for (std::uint32_t number : labels->second.states) {
        if (!lines.header(kStateLabel, number)) return {};
      }
      // At the start of the code only states are announced.
      if (position != 0) {
        for (std::uint32_t number : labels->second.commands) {
          if (!lines.header(kCommandLabel, number)) return {};
        }
        for (std::uint32_t number : labels->second.events) {
          if (!lines.header(kEventLabel, number)) return {};
        }
      }
    }

    std::int32_t value = readOperand(code + operandPosition, form.operandSize);
    // Jump and call targets wrap in 32 bits, as the processor computes them.
    if (form.relative)
      value = static_cast<std::int32_t>(static_cast<std::uint32_t>(value) + static_cast<std::uint32_t>(next));
    while (function != functionRefs.end() && function->first < operandPosition) ++function;
    const std::uint32_t* functionNumber =
        function != functionRefs.end() && function->first == operandPosition ? &function->second : nullptr;
    if (!lines.line(position, form, value, functionNumber)) return {};
    position = next;
  }
  return {};
}

// Writes the lines of a walk inside a window into a buffer of a piece and a
// line, handing each full piece to the sink.
class PieceWriter {
 public:
  PieceWriter(const ListingPrinter::Sink& sink, LineWindow window)
      : sink_(sink),
        window_(window),
        position_(Int32Format::parse("%5i:\t").value_or(Int32Format{})),
        // Room for a line after a piece, and for what formatting writes past it.
        buffer_(ListingPrinter::kPieceSize + maxLineLength(position_) + Int32Format::kOvershoot, '\0'),
        out_(buffer_.data()) {}

  bool begin(std::uint64_t) { return true; }

  bool header(std::string_view label, std::uint32_t number) {
    // Each header is an empty line and the header line.
    if (!startLine()) return false;
    if (shown_) {
      *out_++ = '\n';
      if (!endLine()) return false;
    }
    if (!startLine()) return false;
    if (shown_) {
      out_ = copyText(out_, kHeaderStart);
      out_ = copyText(out_, label);
      out_ = writeDecimal(out_, number);
      *out_++ = '\n';
      return endLine();
    }
    return true;
  }

  bool line(std::uint64_t position, const InstructionForm& form, std::int32_t value,
            const std::uint32_t* functionNumber) {
    if (!startLine()) return false;
    if (!shown_) return true;
    out_ = position_.write(out_, static_cast<std::int32_t>(position));
    out_ = form.text.write(out_, value);
    if (functionNumber != nullptr) {
      out_ = copyText(out_, kFunctionComment);
      out_ = writeDecimal(out_, *functionNumber);
    }
    *out_++ = '\n';
    return endLine();
  }

  // Hands over what is left, unless the sink asked to end.
  ListingPrinter::StreamResult finish(std::string error) {
    if (!stopped_ && out_ != buffer_.data()) flush();
    return {given_, stopped_, std::move(error)};
  }

 private:
  static std::size_t maxLineLength(const Int32Format& position) {
    const std::size_t header = kHeaderStart.size() + kCommandLabel.size() + kMaxDecimalDigits + 1;
    const std::size_t instruction = position.maxLength() + sharedDecodeTable().maxTextLength() +
                                    kFunctionComment.size() + kMaxDecimalDigits + 1;
    return std::max(header, instruction);
  }

  // Whether the next line is written (shown_), after making room for it;
  // false when the sink asked to end.
  bool startLine() {
    shown_ = window_.skip == 0;
    if (!shown_) {
      --window_.skip;
      return true;
    }
    if (static_cast<std::size_t>(out_ - buffer_.data()) >= ListingPrinter::kPieceSize) return flush();
    return true;
  }

  // Counts a written line; false once the window is full.
  bool endLine() { return ++given_ < window_.limit; }

  bool flush() {
    const std::string_view piece(buffer_.data(), static_cast<std::size_t>(out_ - buffer_.data()));
    out_ = buffer_.data();
    stopped_ = !sink_(piece);
    return !stopped_;
  }

  const ListingPrinter::Sink& sink_;
  LineWindow window_;
  Int32Format position_;
  std::string buffer_;
  char* out_;
  bool shown_ = false;
  bool stopped_ = false;
  std::uint64_t given_ = 0;
};

// Counts the lines of a walk and notes a point every `stride` instructions.
class LineCounter {
 public:
  explicit LineCounter(std::uint64_t stride) : stride_(stride) {}

  bool begin(std::uint64_t position) {
    if (sinceLastPoint_ == 0) count_.points.push_back({count_.lines, position});
    if (++sinceLastPoint_ == stride_) sinceLastPoint_ = 0;
    return true;
  }
  bool header(std::string_view, std::uint32_t) {
    count_.lines += 2;
    return true;
  }
  bool line(std::uint64_t, const InstructionForm&, std::int32_t, const std::uint32_t*) {
    ++count_.lines;
    return true;
  }

  ListingCount& count() { return count_; }

 private:
  std::uint64_t stride_;
  std::uint64_t sinceLastPoint_ = 0;
  ListingCount count_;
};

}  // namespace

ListingPrinter::StreamResult writeListing(const CompiledScript& script, std::uint64_t start, std::uint64_t end,
                                          LineWindow window, const ListingPrinter::Sink& sink) {
  sharedDecodeTable();  // built on the first request, even one that lists nothing
  if (window.limit == 0) return {};
  PieceWriter writer(sink, window);
  std::string error = walkListing(script, start, end, writer);
  return writer.finish(std::move(error));
}

ListingCount countListing(const CompiledScript& script, std::uint64_t stride) {
  LineCounter counter(stride);
  std::string error = walkListing(script, 0, script.code().size(), counter);
  ListingCount count = std::move(counter.count());
  count.error = std::move(error);
  return count;
}

}  // namespace quorlc
