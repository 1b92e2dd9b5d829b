#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include <quorlc/compiled_script.h>

namespace quorlc {

// One known identity: the command-line option that selects it, if any, the
// role it gives a script in the game's words, and its 16 bytes as stored in
// the file.
struct KnownScriptId {
  // Identities hold zero bytes, so the literal is cut to its 16 bytes; the
  // array parameter makes a literal of any other length a compile error.
  constexpr KnownScriptId(std::optional<std::string_view> optionText, std::string_view roleText,
                          const char (&idLiteral)[kScriptIdSize + 1])
      : option(optionText), role(roleText), bytes(idLiteral, kScriptIdSize) {}

  std::optional<std::string_view> option;
  std::string_view role;
  std::string_view bytes;
};

inline constexpr std::size_t kKnownScriptIdCount = 30;
using KnownScriptIds = std::array<KnownScriptId, kKnownScriptIdCount>;

// The identities of the roles a script can play, in the order the options are
// matched. Kind identities (22) end in the AI byte (00 or 01) and the kind
// code; the special variants (8) are GUIDs in little-endian field layout.
inline constexpr KnownScriptIds kKnownScriptIds = {{
    {"--setadvancedtankid",         "advanced tank",            "\xC0\x8D\x10\x39\xC1\x71\xD4\x11\xAB\x00\x00\xA0\xC9\x66\x83\xE9"},
    {"--setadvancedtankholdfireid", "advanced tank, hold fire", "\xA0\x0F\x9B\x38\xC1\x71\xD4\x11\xAB\x00\x00\xA0\xC9\x66\x83\xE9"},
    {"--setbuilderid",              "builder",                  "\xEA\xEA\xEA\xEA\x51\x21\x51\x21\x00\x00\x00\x00\x00\x00\x00\x03"},
    {"--setcarrierid",              "carrier",                  "\xEA\xEA\xEA\xEA\x51\x21\x51\x21\x00\x00\x00\x00\x00\x00\x00\x02"},
    {"--setcivilid",                "civil",                    "\xEA\xEA\xEA\xEA\x51\x21\x51\x21\x00\x00\x00\x00\x00\x00\x00\x01"},
    {"--setcivillightsoffid",       "civil, lights off",        "\x20\x17\xC5\x36\xC1\x71\xD4\x11\xAB\x00\x00\xA0\xC9\x66\x83\xE9"},
    {"--setharvesterid",            "harvester",                "\xEA\xEA\xEA\xEA\x51\x21\x51\x21\x00\x00\x00\x00\x00\x00\x00\x04"},
    {"--sethelicopterid",           "helicopter",               "\xEA\xEA\xEA\xEA\x51\x21\x51\x21\x00\x00\x00\x00\x00\x00\x00\x08"},
    {"--setplatoonid",              "platoon",                  "\xEA\xEA\xEA\xEA\x51\x21\x51\x21\x00\x00\x00\x00\x00\x00\x00\x09"},
    {"--setrepairerid",             "repairer",                 "\xEA\xEA\xEA\xEA\x51\x21\x51\x21\x00\x00\x00\x00\x00\x00\x00\x05"},
    {"--setsapperid",               "sapper",                   "\xEA\xEA\xEA\xEA\x51\x21\x51\x21\x00\x00\x00\x00\x00\x00\x00\x06"},
    {"--setscoutid",                "scout",                    "\x00\x22\x4F\x48\xE7\x74\xD4\x11\xAB\x00\x00\xA0\xC9\x66\x83\xE9"},
    {"--setsimpletankid",           "simple tank",              "\x60\x4E\xD3\x33\xC1\x71\xD4\x11\xAB\x00\x00\xA0\xC9\x66\x83\xE9"},
    {"--setsupplierid",             "supplier",                 "\xEA\xEA\xEA\xEA\x51\x21\x51\x21\x00\x00\x00\x00\x00\x00\x00\x07"},
    {"--settankid",                 "tank",                     "\xEA\xEA\xEA\xEA\x51\x21\x51\x21\x00\x00\x00\x00\x00\x00\x00\x00"},
    {"--settankholdposid",          "tank, hold position",      "\x60\x0F\x28\x32\xC1\x71\xD4\x11\xAB\x00\x00\xA0\xC9\x66\x83\xE9"},
    {"--settanklightsoffid",        "tank, lights off",         "\x80\x69\xA9\x31\xC1\x71\xD4\x11\xAB\x00\x00\xA0\xC9\x66\x83\xE9"},
    {"--settransporterid",          "transporter",              "\xEA\xEA\xEA\xEA\x51\x21\x51\x21\x00\x00\x00\x00\x00\x00\x00\x0A"},
    {"--setaibuilderid",            "AI builder",               "\xEA\xEA\xEA\xEA\x51\x21\x51\x21\x00\x00\x00\x00\x00\x00\x01\x03"},
    {"--setaicarrierid",            "AI carrier",               "\xEA\xEA\xEA\xEA\x51\x21\x51\x21\x00\x00\x00\x00\x00\x00\x01\x02"},
    {"--setaicivilid",              "AI civil",                 "\xEA\xEA\xEA\xEA\x51\x21\x51\x21\x00\x00\x00\x00\x00\x00\x01\x01"},
    {"--setaicivilemptyid",         "AI civil, empty",          "\xA0\xCC\x9C\x3D\xC1\x71\xD4\x11\xAB\x00\x00\xA0\xC9\x66\x83\xE9"},
    {"--setaiharvesterid",          "AI harvester",             "\xEA\xEA\xEA\xEA\x51\x21\x51\x21\x00\x00\x00\x00\x00\x00\x01\x04"},
    {"--setaihelicopterid",         "AI helicopter",            "\xEA\xEA\xEA\xEA\x51\x21\x51\x21\x00\x00\x00\x00\x00\x00\x01\x08"},
    {"--setaitransporterid",        "AI transporter",           "\xEA\xEA\xEA\xEA\x51\x21\x51\x21\x00\x00\x00\x00\x00\x00\x01\x0A"},
    {std::nullopt,                  "AI tank",                  "\xEA\xEA\xEA\xEA\x51\x21\x51\x21\x00\x00\x00\x00\x00\x00\x01\x00"},
    {std::nullopt,                  "AI repairer",              "\xEA\xEA\xEA\xEA\x51\x21\x51\x21\x00\x00\x00\x00\x00\x00\x01\x05"},
    {std::nullopt,                  "AI sapper",                "\xEA\xEA\xEA\xEA\x51\x21\x51\x21\x00\x00\x00\x00\x00\x00\x01\x06"},
    {std::nullopt,                  "AI supplier",              "\xEA\xEA\xEA\xEA\x51\x21\x51\x21\x00\x00\x00\x00\x00\x00\x01\x07"},
    {std::nullopt,                  "AI platoon",               "\xEA\xEA\xEA\xEA\x51\x21\x51\x21\x00\x00\x00\x00\x00\x00\x01\x09"},
}};
static_assert(std::count_if(kKnownScriptIds.begin(), kKnownScriptIds.end(), [](const KnownScriptId& entry) { return entry.option.has_value(); }) ==
              25);

// The entry whose option is exactly `option` (case-sensitive, whole text), or
// nullptr when no entry has that option.
const KnownScriptId* findKnownScriptId(std::string_view option);

// The entry whose 16 bytes are exactly `id`, or nullptr when no entry has them
// (any other length included).
const KnownScriptId* findKnownScriptIdByBytes(std::string_view id);

// The entry whose role text is `role` as people type it ("AI harvester",
// " ai  Harvester "): letter case, blanks at either end and runs of blanks
// inside do not matter. Nullptr when no entry has that role.
const KnownScriptId* findKnownScriptIdByRole(std::string_view role);

// The role text or setting option closest to `text`, which is neither, as a
// suggestion for a misspelt one ("AI harvestr" gives "AI harvester"): the
// same but for letter case and blanks, or within two edits and at most half
// of the name. Nothing when none is that close.
std::optional<std::string_view> closeKnownRole(std::string_view text);

// The text for unknown identities: a valid 16-byte identity not in the table.
inline constexpr std::string_view kUnknownRole = "unknown";

// The role of the script's identity: the entry's role text, kUnknownRole for
// a 16-byte identity not in the table, and the empty text when the script
// has no valid identity (as its identity texts are then empty).
std::string_view scriptRole(const CompiledScript& script);

// Replaces the script's identity, whatever its length, with the entry's bytes.
// Nothing else changes and nothing is saved.
void setScriptId(CompiledScript& script, const KnownScriptId& entry);

// Overwrites a 16-byte identity with the low bytes of 16 successive std::rand
// draws; the generator is never seeded, so a fresh process always makes the
// same identity first. An identity of any other length is left alone. The
// draws of one call are taken under a lock, so threads may call it at once,
// but a program that calls std::rand itself on another thread meanwhile
// takes draws from the same sequence.
void randomizeScriptId(CompiledScript& script);

}  // namespace quorlc
