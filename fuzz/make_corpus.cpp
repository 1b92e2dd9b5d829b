// Writes the fuzz targets' seed inputs, one folder per target under the folder
// named on the command line: script files in every load state, code holding
// every instruction form of the listing's table, byte-keyed tables and zlib
// streams of every block type. Each script seed is loaded once here, so that a
// seed that no longer reaches its load state is noticed.
#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "fuzz_input.h"
#include "listing/instruction_table.h"
#include "format/byte_writer.h"
#include <quorlc/compiled_script.h>
#include "format/compression.h"

namespace quorlc::fuzz {
namespace {

namespace fs = std::filesystem;

// The length is given because the literal holds zero bytes: built from the pointer alone, the view
// would end at the first of them, after two bytes.
constexpr std::string_view kStoredJunkUnit("\x78\x01\x00\xFF\xFF\x00\x00\x00\x00\x00", 10);
constexpr std::uint8_t kFallbackByte = 0xFF;  // matches no instruction form

// Write failures are remembered rather than reported at once, so the seed writers need no error
// handling and makeCorpus asks failed() after they have all run.
class SeedFolder {
 public:
  // The parameter has been moved from by the time the body runs, so the folder is created through
  // the member. A folder that already exists is fine; one that cannot be created throws and does
  // not set failed_.
  explicit SeedFolder(fs::path folder) : folder_(std::move(folder)) { fs::create_directories(folder_); }

  // A seed of the same name is replaced, but files left by an earlier run under other names stay
  // in the folder.
  void add(std::string_view name, std::string_view bytes) {
    std::ofstream out(folder_ / name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes what is still buffered, so a disk error that shows up only then is caught by
    // the check after it.
    out.close();
    if (!out) failed_ = true;
  }
  bool failed() const { return failed_; }

 private:
  fs::path folder_;
  bool failed_ = false;
};

// Uses the library's own compressString, while compressedAt calls zlib directly to choose the
// level.
std::string compressed(std::string_view content) {
  std::string stream;
  compressString(content, stream);
  return stream;
}

// The zlib stream of `content` at `level`, the default strategy.
std::string compressedAt(std::string_view content, int level) {
  // compressBound gives the worst case for this size. compress2 reads `length` as the room
  // available and overwrites it with the bytes used, which the resize then cuts to.
  uLongf length = compressBound(static_cast<uLong>(content.size()));
  std::string stream(length, '\0');
  compress2(reinterpret_cast<Bytef*>(stream.data()), &length, reinterpret_cast<const Bytef*>(content.data()),
            static_cast<uLong>(content.size()), level);
  stream.resize(length);
  return stream;
}

// A stream that needs a preset dictionary to decode.
std::string compressedWithDictionary(std::string_view content, std::string_view dictionary) {
  // The zeroed struct makes zlib use its default allocator; deflateInit reads those fields.
  z_stream stream{};
  deflateInit(&stream, Z_DEFAULT_COMPRESSION);
  // The dictionary has to be set after deflateInit and before the first deflate call, because its
  // checksum goes into the stream's header.
  deflateSetDictionary(&stream, reinterpret_cast<const Bytef*>(dictionary.data()),
                       static_cast<uInt>(dictionary.size()));
  // Room for the worst case lets the single Z_FINISH call below complete the stream.
  std::string out(deflateBound(&stream, static_cast<uLong>(content.size())), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(content.data()));
  stream.avail_in = static_cast<uInt>(content.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

std::string repeated(std::string_view unit, std::size_t times) {
  std::string out;
  for (std::size_t i = 0; i < times; ++i) out += unit;
  return out;
}

// Bytes with a 0x78 now and then, none of which starts a stream.
std::string junk(std::size_t size) {
  std::string out(size, '\0');
  // The 0x78 bytes fall at 0, 97, 194 and so on, false starts for the search for the body stream.
  // Index 1 gives 37 + 11 = 48, and the mask keeps such values below 0x80.
  for (std::size_t i = 0; i < size; ++i) out[i] = static_cast<char>(i % 97 == 0 ? 0x78 : (i * 37 + 11) & 0x7F);
  return out;
}

// One instance of the form: its opcode bytes and an operand of its size.
std::string instruction(const InstructionRow& row) {
  std::string bytes(row.opcode);
  // A row without an opcode becomes the lone fallback byte with no operand. Other rows get operand
  // bytes that differ by position: an operandSize of 4 gives 0x11, 0x21, 0x31, 0x41, so a wrong
  // byte order would show.
  if (row.opcode.empty()) bytes += static_cast<char>(kFallbackByte);
  else
    for (std::int32_t i = 0; i < row.operandSize; ++i) bytes += static_cast<char>(0x10 * (i + 1) + 1);
  return bytes;
}

// Every form of the table once, in table order, with the position each starts at.
std::string allForms(std::vector<std::uint16_t>& starts) {
  std::string code;
  for (const InstructionRow& row : kInstructionRows) {
    // Recorded before the bytes are appended, so starts[i] is where row i begins. The cast needs
    // the code of all forms to stay within 16-bit positions.
    starts.push_back(static_cast<std::uint16_t>(code.size()));
    code += instruction(row);
  }
  return code;
}

// Code of every form with labels on instruction starts (several on one), one
// label inside an instruction, and a function ref on a call's operand.
ListingInput labelledListing() {
  ListingInput input;
  std::vector<std::uint16_t> starts;
  input.code = allForms(starts);
  // The fixed row numbers here and below need a table of at least 31 rows. Position starts[5] gets
  // states 1 and 2, command 1 and event 0, so one place carries all three kinds of label.
  input.states = {0, starts[5], starts[5]};
  input.commands = {0, starts[5], static_cast<std::uint16_t>(starts[9] + 1)};
  input.events = {starts[5], starts[20]};
  for (std::size_t i = 0; i < kInstructionRows.size(); ++i) {
    // The opcode is one byte long, so the operand that the ref names starts one position after the
    // instruction.
    if (kInstructionRows[i].opcode == "\xE8") input.functionRefs.push_back({static_cast<std::uint16_t>(starts[i] + 1), 7});
  }
  input.functionRefs.push_back({static_cast<std::uint16_t>(starts[3] + 1), 9});
  input.rangeStart = starts[5];
  input.rangeEnd = starts[30];
  return input;
}

// Replaces the first eight bytes, the magic and the version, and keeps the rest, so a rejected
// seed differs from a loadable body in those fields alone.
std::string bodyContent(std::uint32_t magic, std::uint32_t version, const ListingInput& labels) {
  std::string body = listingBodyContent(labels);
  ByteWriter prefix;
  prefix.writeU32(magic);
  prefix.writeU32(version);
  return std::move(prefix).data() + body.substr(8);
}

// Zero flags leave kTypePresentFlag clear, so the identity follows the name directly with no type
// code between. The identity text is exactly kScriptIdSize bytes.
std::string headerWithoutType(std::string_view name) {
  ByteWriter writer;
  writer.writeU32(0);
  writer.writeString8(name);
  writer.writeRaw("0123456789abcdef");
  return std::move(writer).data();
}

// `input` is what the load target receives, not always file bytes; `state` is what loading must
// reach after loadInputFile has converted it.
struct LoadSeed {
  std::string name;
  std::string input;
  LoadState state;
};

std::vector<LoadSeed> loadSeeds() {
  const ListingInput labels = labelledListing();
  const std::string header = headerContent("seed");
  const std::string headerStream = compressed(header);
  const std::string body = listingBodyContent(labels);
  const std::string bodyStream = compressed(body);
  // One more than kBodyMagic, so only the lowest byte is wrong.
  const std::string badMagic = bodyContent(0x004F4352, CompiledScript::kBodyVersion, labels);
  const std::string version1 = bodyContent(CompiledScript::kBodyMagic, 1, labels);

  // Seeds meant as file bytes must not start with an odd byte, or loadInputFile would read them as
  // stream contents; the text seed starts with 'n', 0x6E, which is even. A body stream cut short
  // counts as not found (HeaderOnly), whereas a complete stream with bad content is BodyRejected.
  std::vector<LoadSeed> seeds = {
      {"empty", "", LoadState::NotLoaded},
      {"text", "not a compiled script\n", LoadState::NotLoaded},
      {"single-78", "\x78", LoadState::NotLoaded},
      {"header-cut", headerStream.substr(0, headerStream.size() - 1), LoadState::NotLoaded},
      {"header-without-identity", compressed(header.substr(0, header.size() - 1)), LoadState::NotLoaded},
      {"header-only", headerStream, LoadState::HeaderOnly},
      {"header-without-type", compressed(headerWithoutType("untyped")), LoadState::HeaderOnly},
      {"header-then-junk", headerStream + junk(700), LoadState::HeaderOnly},
      {"body-cut-stream", headerStream + bodyStream.substr(0, bodyStream.size() - 1), LoadState::HeaderOnly},
      {"body-empty", headerStream + compressed(""), LoadState::BodyRejected},
      {"body-bad-magic", headerStream + compressed(badMagic), LoadState::BodyRejected},
      {"body-version-1", headerStream + compressed(version1), LoadState::BodyRejected},
      {"loaded", headerStream + bodyStream, LoadState::Loaded},
      {"loaded-untyped", compressed(headerWithoutType("untyped")) + bodyStream, LoadState::Loaded},
      {"junk-between", headerStream + junk(300) + bodyStream, LoadState::Loaded},
      {"stored-chain-between", headerStream + repeated(kStoredJunkUnit, 20) + bodyStream, LoadState::Loaded},
      {"trailing-bytes", headerStream + bodyStream + junk(50), LoadState::Loaded},
      {"stored-body", headerStream + compressedAt(body, 0), LoadState::Loaded},
      {"contents-loaded", streamContentsInput(header, body), LoadState::Loaded},
      {"contents-bad-magic", streamContentsInput(header, badMagic), LoadState::BodyRejected},
  };
  // A body cut inside each of its fields in turn.
  for (std::size_t cut : {4u, 10u, 14u, 20u, 26u, 34u, 60u}) {
    // The content is cut before it is compressed, so the stream itself is complete and the failure
    // comes from reading the fields. The body must be longer than the largest cut, or that seed
    // would load.
    seeds.push_back({"body-cut-at-" + std::to_string(cut), headerStream + compressed(body.substr(0, cut)),
                     LoadState::BodyRejected});
    seeds.push_back({"contents-cut-at-" + std::to_string(cut), streamContentsInput(header, body.substr(0, cut)),
                     LoadState::BodyRejected});
  }
  return seeds;
}

bool writeLoadSeeds(SeedFolder& folder) {
  bool reached = true;
  for (const LoadSeed& seed : loadSeeds()) {
    // Takes the same path as the load target, so both kinds of input are checked. A seed that
    // misses its state is still written, and the run then ends with exit code 1.
    const auto script = CompiledScript::fromBytes(seed.name, loadInputFile(seed.input));
    if (script.loadState() != seed.state) {
      std::cerr << "load seed " << seed.name << " does not reach its load state\n";
      reached = false;
    }
    folder.add(seed.name, seed.input);
  }
  return reached;
}

void writeListingSeeds(SeedFolder& folder) {
  for (std::size_t i = 0; i < kInstructionRows.size(); ++i) {
    ListingInput input;
    input.code = instruction(kInstructionRows[i]);
    input.states = {0};
    input.rangeEnd = static_cast<std::uint16_t>(input.code.size());
    // Named by row number, so reordering the table changes which form a seed name stands for.
    folder.add("form-" + std::to_string(i), encodeListingInput(input));
  }
  folder.add("all-forms-labelled", encodeListingInput(labelledListing()));

  struct Edge {
    const char* name;
    std::string code;
  };
  // Lengths are explicit because code may hold zero bytes. In call-back the displacement is -5
  // from the end of a 5-byte instruction, so the call targets position 0, itself.
  const Edge edges[] = {
      {"empty-code", ""},
      {"operand-cut", std::string("\x90\x05\x01", 3)},
      {"lone-0f-at-end", std::string("\x55\x0F", 2)},
      {"call-back", std::string("\xE8\xFB\xFF\xFF\xFF", 5)},
      {"jump-ahead", std::string("\x90\x90\x90\x90\x90\x90\x90\x90\x90\x90\xE9\x00\x00\x00\x00", 15)},
  };
  for (const Edge& edge : edges) {
    ListingInput input;
    input.code = edge.code;
    // Halfway rounds down: 15 bytes give position 7, 5 bytes give 2, inside the call, and empty
    // code gives 0, which is also its end.
    input.events = {static_cast<std::uint16_t>(edge.code.size() / 2)};
    input.rangeEnd = static_cast<std::uint16_t>(edge.code.size());
    folder.add(edge.name, encodeListingInput(input));
  }
}

void writeTableSeeds(SeedFolder& folder) {
  using namespace std::string_literals;
  folder.add("empty-table", "\xFF");
  // An entry is a key byte, a four-byte little-endian length and the text; 0xFF ends the table.
  // The s suffix keeps the zero bytes, and the literal is split because A and B would otherwise be
  // read as more hex digits of the escape.
  folder.add("one-entry", "\x01\x02\x00\x00\x00" "AB\xFF"s);
  folder.add("key-fe", "\xFE\x01\x00\x00\x00" "Z\xFF"s);
  folder.add("keys-out-of-order", "\x05\x01\x00\x00\x00" "a\x03\x01\x00\x00\x00" "b\xFF"s);
  folder.add("key-twice", "\x07\x03\x00\x00\x00" "old\x07\x03\x00\x00\x00" "new\x07\x03\x00\x00\x00" "new\xFF"s);
  folder.add("empty-text", "\x09\x00\x00\x00\x00\xFF"s);
  folder.add("same-text-two-keys", "\x01\x01\x00\x00\x00" "x\x02\x01\x00\x00\x00" "x\xFF"s);
  folder.add("two-tables", "\x01\x01\x00\x00\x00" "x\xFF\x01\x01\x00\x00\x00" "x\xFF"s);
  folder.add("no-end", "\x01\x02\x00\x00\x00" "AB"s);
  // The length claims 0xFFFFFFFF bytes where three follow, a value that would overflow a 32-bit
  // sum of position and length.
  folder.add("length-past-end", "\x01\xFF\xFF\xFF\xFF" "AB\xFF"s);
  folder.add("cut-in-length", "\x01\x02\x00"s);
}

void writeZlibSeeds(SeedFolder& folder) {
  const std::string text = "The quick brown fox jumps over the lazy dog. ";
  // 45 bytes times 120 is 5400, so the fuzz target's reference decode fails at 1024, 2048 and 4096
  // and succeeds at 8192.
  const std::string bulk = repeated(text, 120);  // over 5000 bytes: several retries
  for (int level : {0, 1, 6, 9}) {
    const std::string suffix = "-level-" + std::to_string(level);
    folder.add("empty" + suffix, compressedAt("", level));
    folder.add("short" + suffix, compressedAt(text, level));
    folder.add("bulk" + suffix, compressedAt(bulk, level));
  }
  const std::string stream = compressed(bulk);
  folder.add("followed-by-stream", stream + compressed(text));
  folder.add("cut-by-one", stream.substr(0, stream.size() - 1));
  std::string badChecksum = stream;
  // The last byte belongs to the checksum that ends a zlib stream, so the content still decodes
  // and only the final comparison fails.
  badChecksum.back() = static_cast<char>(badChecksum.back() ^ 1);
  folder.add("bad-checksum", badChecksum);
  folder.add("needs-dictionary", compressedWithDictionary(text, "quick brown"));
  folder.add("stored-chain", repeated(kStoredJunkUnit, 8));
  folder.add("script-body", compressed(listingBodyContent(labelledListing())));
  // 65536 bytes from a very short stream, 1024 doubled six times, so the output grows far beyond
  // the input.
  folder.add("zeros", compressed(std::string(1 << 16, '\0')));
}

int makeCorpus(const fs::path& root) {
  SeedFolder load(root / "load_fuzzer");
  SeedFolder listing(root / "listing_fuzzer");
  SeedFolder table(root / "byte_keyed_table_fuzzer");
  SeedFolder zlib(root / "zlib_envelope_fuzzer");
  const bool reached = writeLoadSeeds(load);
  writeListingSeeds(listing);
  writeTableSeeds(table);
  writeZlibSeeds(zlib);
  // A write failure outranks a seed that missed its state: it is reported first, though both
  // return 1.
  for (const SeedFolder* folder : {&load, &listing, &table, &zlib}) {
    if (folder->failed()) {
      std::cerr << "cannot write the seeds under " << root.string() << '\n';
      return 1;
    }
  }
  return reached ? 0 : 1;
}

}  // namespace
}  // namespace quorlc::fuzz

// Exits with 2 for wrong usage, 1 when a seed could not be written or missed its load state, and 0
// otherwise.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: quorlc_make_corpus FOLDER\n";
    return 2;
  }
  return quorlc::fuzz::makeCorpus(argv[1]);
}
