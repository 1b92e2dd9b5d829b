#include "cli/language_types.h"

#include <algorithm>

namespace quorlc {
namespace {

// Row numbers in kLanguageTypes, so that a link names its parent; "unit"
// links to "commandobject", which comes later in the table.
enum Row : std::size_t {
  kRoot,
  kInt,
  kString,
  kUnit,
  kUnitEx,
  kPlayer,
  kCivil,
  kTank,
  kPUnit,
  kAircraft,
  kSapper,
  kHarvester,
  kCarrier,
  kRepairer,
  kSupplier,
  kBuilder,
  kTransporter,
  kCampaign,
  kMission,
  kObjectX,
  kCommandObject,
  kRowCount,
};
static_assert(kRowCount == kLanguageTypeCount);

}  // namespace

// Constant-initialised, so every record and every link is in place before any
// code of the program runs.
constexpr std::array<LanguageType, kLanguageTypeCount> kLanguageTypes = {{
    {&kLanguageTypes[kRoot], "", false},
    {&kLanguageTypes[kRoot], "int", true},
    {&kLanguageTypes[kRoot], "string", true},
    {&kLanguageTypes[kCommandObject], "unit", true},
    {&kLanguageTypes[kUnit], "unitex", true},
    {&kLanguageTypes[kRoot], "player", true},
    {&kLanguageTypes[kUnit], "civil", true},
    {&kLanguageTypes[kUnit], "tank", true},
    {&kLanguageTypes[kUnit], "punit", true},
    {&kLanguageTypes[kTank], "aircraft", true},
    {&kLanguageTypes[kTank], "sapper", true},
    {&kLanguageTypes[kTank], "harvester", true},
    {&kLanguageTypes[kTank], "carrier", true},
    {&kLanguageTypes[kTank], "repairer", true},
    {&kLanguageTypes[kTank], "supplier", true},
    {&kLanguageTypes[kTank], "builder", true},
    {&kLanguageTypes[kTank], "transporter", true},
    {&kLanguageTypes[kObjectX], "campaign", false},
    {&kLanguageTypes[kObjectX], "mission", false},
    {&kLanguageTypes[kRoot], "objectx", false},
    {&kLanguageTypes[kRoot], "commandobject", false},
}};

const LanguageType* findLanguageType(std::string_view name) {
  const auto it = std::ranges::find(kLanguageTypes, name, &LanguageType::name);
  return it == kLanguageTypes.end() ? nullptr : &*it;
}

}  // namespace quorlc
