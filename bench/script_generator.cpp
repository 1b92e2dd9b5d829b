/*
 * Builds the uncompressed contents of a benchmark script's header and body streams, and junk with
 * few stream-start bytes. scriptBody gets its code from generateCode, then fills the tables around
 * it from one Random that the helpers share by reference, so the order of their calls is part of
 * the result. The state, command and event tables refer to the code through its functionStarts,
 * and encodeBody turns the filled ScriptBody into bytes.
 */
#include "script_generator.h"

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "code_generator.h"
#include "random.h"
#include "script/body_encoder.h"
#include "script/header_encoder.h"
#include <quorlc/compiled_script.h>
#include "format/zlib_format.h"

namespace quorlc::bench {
namespace {

constexpr std::uint32_t kScriptType = 2;
constexpr std::string_view kScriptId("\x10\x32\x54\x76\x98\xBA\xDC\xFE\x01\x23\x45\x67\x89\xAB\xCD\xEF", kScriptIdSize);
constexpr std::uint32_t kGlobalMemorySize = 256;
constexpr std::uint32_t kStates = 8;
constexpr std::uint32_t kCommands = 12;
constexpr std::uint32_t kEvents = 6;
constexpr std::uint32_t kReadOnlyTexts = 96;
constexpr std::uint32_t kNumbers = 16;

// The read-only memory: zero-terminated texts such as a script keeps its
// messages and object names in.
std::string readOnlyTexts(Random& random) {
  constexpr std::string_view kWords[] = {"unit", "target", "weapon", "path", "group", "order", "area", "timer"};
  std::string texts;
  for (std::uint32_t i = 0; i < kReadOnlyTexts; ++i) {
    // Word and number are drawn in separate statements, which fixes their order; a text comes out
    // like "unit_417" plus its zero byte.
    texts += kWords[random.below(std::size(kWords))];
    texts += '_';
    texts += std::to_string(random.below(1000));
    texts += '\0';
  }
  return texts;
}

// An entry position for a state, command or event: the start of a function.
std::uint32_t entryPosition(const GeneratedCode& code, Random& random) {
  // Without functions the entry is 0 and nothing is drawn; below(0) would be a modulo by zero.
  if (code.functionStarts.empty()) return 0;
  return code.functionStarts[random.below(static_cast<std::uint32_t>(code.functionStarts.size()))];
}

std::vector<std::uint32_t> entries(std::uint32_t count, const GeneratedCode& code, Random& random) {
  std::vector<std::uint32_t> positions;
  for (std::uint32_t i = 0; i < count; ++i) positions.push_back(entryPosition(code, random));
  return positions;
}

}  // namespace

std::string scriptHeader(std::string_view name) {
  return encodeHeader({CompiledScript::kSavedMagicFlags, std::string(name), kScriptType, std::string(kScriptId)});
}

std::string scriptBody(std::size_t codeSize, std::uint32_t seed) {
  Random random(seed);
  GeneratedCode code = generateCode(codeSize, seed);

  // Drawn in file order: another order would change every fixture of a seed.
  ScriptBody body;
  body.globalMemorySize = kGlobalMemorySize;
  body.readOnlyMemory = readOnlyTexts(random);
  // The set drops repeated draws, so the loop goes on until 16 different values below 4096 are in,
  // and it hands them over in ascending order.
  std::set<std::uint32_t> numbers;
  while (numbers.size() < kNumbers) numbers.insert(random.below(4096));
  body.numbers.assign(numbers.begin(), numbers.end());
  body.functionRefs = code.functionRefs;
  body.states = entries(kStates, code, random);
  for (std::uint32_t i = 0; i < kCommands; ++i) {
    const std::uint32_t entry = entryPosition(code, random);
    // The four further words, held as read.
    const std::uint32_t first = random.below(4);
    const std::uint32_t second = random.below(2);
    body.commands.push_back({entry, {first, second, 0, 0}});
  }
  body.events = entries(kEvents, code, random);
  body.code = std::move(code.bytes);
  return encodeBody(body);
}

std::string junkBytes(std::size_t size, std::uint32_t seed) {
  constexpr char kStreamStart = static_cast<char>(zlib_format::kFirstByte);
  Random random(seed);
  std::string junk(size, '\0');
  for (std::size_t i = 0; i < size; ++i) {
    // Indices 255, 511 and so on get the start byte: 600 bytes hold two of them, fewer than 256
    // hold none.
    if (i % 256 == 255) {
      junk[i] = kStreamStart;
      continue;
    }
    // Starting from the excluded value forces a first draw, and drawing it again repeats the loop.
    // The number of draws thus varies, but it never depends on `size`, which keeps a shorter run a
    // prefix of a longer one.
    char byte = kStreamStart;
    while (byte == kStreamStart) byte = static_cast<char>(random.below(256));
    junk[i] = byte;
  }
  return junk;
}

}  // namespace quorlc::bench
