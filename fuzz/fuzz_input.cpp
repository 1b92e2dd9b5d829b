/*
 * Translates between flat fuzz inputs and the structured data they stand for, in both directions.
 * loadInputFile takes an input either as a finished file or as two stream contents that scriptFile
 * wraps in valid zlib streams, so that mutations reach the parsers behind the decompression;
 * streamContentsInput builds the second form. decodeListingInput and encodeListingInput share one
 * compact layout and must change together, and listingBodyContent expands the decoded form into a
 * body stream's content.
 */
#include "fuzz_input.h"

#include <zlib.h>

#include <algorithm>

#include "format/byte_writer.h"
#include <quorlc/compiled_script.h>
#include "script/header_encoder.h"

namespace quorlc::fuzz {
namespace {

constexpr std::size_t kMaxLabelsOfAKind = 3;  // what two bits of the count byte can say
constexpr std::uint32_t kHeaderType = 2;
constexpr std::string_view kIdentity("\x51\x43\x4F\x46\x55\x5A\x5A\x00\x01\x02\x03\x04\x05\x06\x07\x08", 16);

// A little-endian cursor over the fuzz input that stops at its end.
class InputCursor {
 public:
  explicit InputCursor(std::string_view input) : input_(input) {}

  bool u8(std::uint8_t& value) {
    if (input_.empty()) return false;
    value = static_cast<std::uint8_t>(input_[0]);
    input_.remove_prefix(1);
    return true;
  }
  // The low byte comes first: 34 12 reads as 0x1234. With one byte left it fails, having consumed
  // that byte.
  bool u16(std::uint16_t& value) {
    std::uint8_t low = 0;
    std::uint8_t high = 0;
    if (!u8(low) || !u8(high)) return false;
    value = static_cast<std::uint16_t>(low | high << 8);
    return true;
  }
  // Stops at the first position that cannot be read; `out` already has its full size then, so its
  // content counts only on true.
  bool positions(std::size_t count, std::vector<std::uint16_t>& out) {
    out.resize(count);
    return std::all_of(out.begin(), out.end(), [this](std::uint16_t& p) { return u16(p); });
  }
  std::string_view rest() const { return input_; }

 private:
  std::string_view input_;
};

// A zlib stream of stored blocks: no deflate per input, which would cost more
// than the code under test.
std::string storedStream(std::string_view content) {
  constexpr std::size_t kMaxBlock = 0xFFFF;
  ByteWriter writer;
  writer.writeU8(0x78);
  // The two header bytes read as a big-endian number must be a multiple of 31: 0x7801 is 30721 =
  // 31 * 991.
  writer.writeU8(0x01);  // the fastest level's flags, a valid header check
  std::size_t done = 0;
  // The body runs at least once, because even empty content needs one final block. 70000 bytes
  // give a block of 65535 and a final one of 4465.
  do {
    const std::size_t block = std::min(kMaxBlock, content.size() - done);
    const bool final = done + block == content.size();
    writer.writeU8(final ? 1 : 0);  // BFINAL, BTYPE 00 (stored)
    writer.writeU16(static_cast<std::uint32_t>(block));
    // A stored block repeats its length as the ones' complement, 0xFFFA for 5, and inflate rejects
    // a pair that does not match.
    writer.writeU16(static_cast<std::uint32_t>(~block));
    writer.writeRaw(content.substr(done, block));
    done += block;
  } while (done < content.size());
  // The inner call returns Adler-32's start value, 1, which is also the checksum of empty content.
  const uLong adler = adler32(adler32(0, nullptr, 0), reinterpret_cast<const Bytef*>(content.data()),
                              static_cast<uInt>(content.size()));
  for (int shift = 24; shift >= 0; shift -= 8) writer.writeU8(static_cast<std::uint32_t>(adler >> shift));  // big-endian
  return std::move(writer).data();
}

void writeEntries(ByteWriter& writer, const std::vector<std::uint16_t>& positions) {
  writer.writeU32(static_cast<std::uint32_t>(positions.size()));
  for (std::uint16_t p : positions) writer.writeU32(p);
}

}  // namespace

std::string loadInputFile(std::string_view input) {
  // Bit 0 of the first byte chooses the form. When it is clear, or the input is shorter than two
  // bytes, the input is the file itself, first byte included.
  if (input.size() < 2 || (static_cast<std::uint8_t>(input[0]) & 1) == 0) return std::string(input);
  const std::string_view contents = input.substr(2);
  // The second byte is the header's length, capped at what is there: 01 03 followed by "abcd"
  // gives header "abc" and body "d", while a length of 200 before ten bytes leaves the body empty.
  const std::size_t headerLength = std::min<std::size_t>(static_cast<std::uint8_t>(input[1]), contents.size());
  return scriptFile(contents.substr(0, headerLength), contents.substr(headerLength));
}

// The inverse of loadInputFile's split. The length has one byte, so a header of up to 255 bytes
// comes back as given.
std::string streamContentsInput(std::string_view header, std::string_view body) {
  std::string input;
  input += '\x01';
  input += static_cast<char>(header.size());
  input += header;
  input += body;
  return input;
}

std::optional<ListingInput> decodeListingInput(std::string_view bytes) {
  InputCursor cursor(bytes);
  ListingInput input;
  std::uint8_t counts = 0;
  if (!cursor.u8(counts) || !cursor.u16(input.rangeStart) || !cursor.u16(input.rangeEnd)) return std::nullopt;
  // Two bits per kind, states lowest: 0x65 means one state, one command, two events and one
  // function ref. Each read moves the cursor, so the order of these calls is the layout; here the
  // code starts at byte 16.
  if (!cursor.positions(counts & 3, input.states) || !cursor.positions(counts >> 2 & 3, input.commands) ||
      !cursor.positions(counts >> 4 & 3, input.events))
    return std::nullopt;
  input.functionRefs.resize(counts >> 6 & 3);
  for (auto& [position, function] : input.functionRefs) {
    if (!cursor.u16(position) || !cursor.u8(function)) return std::nullopt;
  }
  // Whatever is left is code, possibly none, so five zero bytes are the shortest complete input.
  input.code = std::string(cursor.rest());
  return input;
}

std::string encodeListingInput(const ListingInput& input) {
  // Lists longer than three entries are cut, in the count byte and in the loops below alike: five
  // states are written as three. Shorter lists survive a round trip.
  const auto count = [](std::size_t n) { return static_cast<unsigned>(std::min(n, kMaxLabelsOfAKind)); };
  ByteWriter writer;
  writer.writeU8(count(input.states.size()) | count(input.commands.size()) << 2 | count(input.events.size()) << 4 |
                 count(input.functionRefs.size()) << 6);
  writer.writeU16(input.rangeStart);
  writer.writeU16(input.rangeEnd);
  for (const auto* positions : {&input.states, &input.commands, &input.events}) {
    for (std::size_t i = 0; i < count(positions->size()); ++i) writer.writeU16((*positions)[i]);
  }
  for (std::size_t i = 0; i < count(input.functionRefs.size()); ++i) {
    writer.writeU16(input.functionRefs[i].first);
    writer.writeU8(input.functionRefs[i].second);
  }
  writer.writeRaw(input.code);
  return std::move(writer).data();
}

// Writes the lists at full length, without the cut that encodeListingInput makes. The range stays
// out of the body; a caller has to take it from `input`.
std::string listingBodyContent(const ListingInput& input) {
  ByteWriter writer;
  writer.writeU32(CompiledScript::kBodyMagic);
  writer.writeU32(CompiledScript::kBodyVersion);
  writer.writeU32(0);  // global memory size
  writer.writeString32({});
  writer.writeU32(0);  // number set
  writer.writeU32(static_cast<std::uint32_t>(input.functionRefs.size()));
  for (const auto& [position, function] : input.functionRefs) {
    writer.writeU32(position);
    writer.writeU32(function);
  }
  writeEntries(writer, input.states);
  writer.writeU32(static_cast<std::uint32_t>(input.commands.size()));
  for (std::uint16_t entry : input.commands) {
    writer.writeU32(entry);
    // Each command entry is followed by four further words, here zero; leaving them out would
    // shift everything after them.
    for (int word = 0; word < 4; ++word) writer.writeU32(0);
  }
  writeEntries(writer, input.events);
  writer.writeString32(input.code);
  return std::move(writer).data();
}

std::string headerContent(std::string_view name) {
  return encodeHeader({CompiledScript::kSavedMagicFlags, std::string(name), kHeaderType, std::string(kIdentity)});
}

std::string scriptFile(std::string_view header, std::string_view body) {
  // No length stands between the streams: the first one's final block and checksum mark where the
  // second begins.
  return storedStream(header) + storedStream(body);
}

}  // namespace quorlc::fuzz
