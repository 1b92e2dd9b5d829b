#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// How the fuzz targets turn their input bytes into what they test, shared with
// the corpus generator so that its seeds are written in the same layout.
namespace quorlc::fuzz {

// The load target takes most inputs as file bytes. An input whose first byte is
// odd holds the contents of the two streams instead: byte 1 is the header
// content's length (cut to what follows), then the header content, then the
// body content. They are made into streams before loading, so that mutations
// reach the parsers behind the checksums.
std::string loadInputFile(std::string_view input);
// The inverse for the generator: an input holding these stream contents.
// `header` must be at most 255 bytes.
std::string streamContentsInput(std::string_view header, std::string_view body);

// What the listing target lists: code with entry labels and function refs.
struct ListingInput {
  std::uint16_t rangeStart = 0;
  std::uint16_t rangeEnd = 0;
  std::vector<std::uint16_t> states;  // entry position of each state, by number
  std::vector<std::uint16_t> commands;
  std::vector<std::uint16_t> events;
  std::vector<std::pair<std::uint16_t, std::uint8_t>> functionRefs;  // operand position, function number
  std::string code;
};

// Layout: one byte of counts (two bits each, from the lowest: states,
// commands, events, function refs), the range's start and end (u16 each), a
// u16 position per state, command and event, a u16 position and a u8 number
// per function ref, then the code. nullopt when the input ends before the code.
std::optional<ListingInput> decodeListingInput(std::string_view input);
// The inverse; at most three of each kind of label are kept.
std::string encodeListingInput(const ListingInput& input);

// The content of a body stream holding the listing input's code and tables.
std::string listingBodyContent(const ListingInput& input);
// The content of a header stream with the saved flags, `name`, type 2 and a
// fixed identity.
std::string headerContent(std::string_view name);
// A file of the two streams one after the other, each made of stored blocks.
std::string scriptFile(std::string_view header, std::string_view body);

}  // namespace quorlc::fuzz
