#include "language/language_types.h"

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
    {kRoot, "", false},
    {kRoot, "int", true},
    {kRoot, "string", true},
    {kCommandObject, "unit", true},
    {kUnit, "unitex", true},
    {kRoot, "player", true},
    {kUnit, "civil", true},
    {kUnit, "tank", true},
    {kUnit, "punit", true},
    {kTank, "aircraft", true},
    {kTank, "sapper", true},
    {kTank, "harvester", true},
    {kTank, "carrier", true},
    {kTank, "repairer", true},
    {kTank, "supplier", true},
    {kTank, "builder", true},
    {kTank, "transporter", true},
    {kObjectX, "campaign", false},
    {kObjectX, "mission", false},
    {kRoot, "objectx", false},
    {kRoot, "commandobject", false},
}};
static_assert(std::all_of(kLanguageTypes.begin(), kLanguageTypes.end(),
                          [](const LanguageType& type) { return type.parentRow < kRowCount; }));

const LanguageType& LanguageType::parent() const { return kLanguageTypes[parentRow]; }

const LanguageType* findLanguageType(std::string_view name) {
  const auto it = std::find_if(kLanguageTypes.begin(), kLanguageTypes.end(),
                               [name](const LanguageType& type) { return type.name == name; });
  return it == kLanguageTypes.end() ? nullptr : &*it;
}

}  // namespace quorlc
