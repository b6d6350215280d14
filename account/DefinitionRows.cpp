/*
 * Turns downloaded table text into configuration values and ship or item definitions. PipeRows
 * cuts the text into rows of views, and a row then goes to the reader of its table. The reader
 * checks the length, reads the numbers into local arrays and writes or builds its result last, so
 * a bad field leaves nothing changed. Bad rows are logged and answered with false or null. The
 * meaning of a field is fixed by its index here.
 */
#include "account/DefinitionRows.h"

#include "core/ConsumableDefinition.h"
#include "core/DataBaseHttpCallController.h"
#include "core/GameConfigurationManager.h"
#include "core/ShipDefinition.h"
#include "engine/core/Log.h"
#include "engine/services/Localisation.h"

#include <array>
#include <charconv>

namespace game::definition_rows
{
namespace
{
constexpr const char* LOG_TAG = "definitions";

// True means the row must be skipped. Fields beyond the wanted count are ignored, so a table may
// gain columns at its end without breaking its reader.
bool Short(const Row& row, std::size_t wanted, const char* table)
{
    if (row.size() >= wanted)
        return false;
    engine::Log::Warning(LOG_TAG, std::string(table) + " row with " + std::to_string(row.size()) + " fields skipped");
    return true;
}

void Unreadable(const char* table, std::size_t field)
{
    engine::Log::Warning(LOG_TAG, std::string(table) + " row skipped: field " + std::to_string(field) + " unreadable");
}

// An enumeration field: the member's exact name, or its number within range.
template <class E, class FromName> std::optional<E> EnumField(std::string_view text, FromName fromName, int count)
{
    // The name is tried first. With a count of 3, "2" gives the member of value 2, while "3" and
    // "-1" give none; the cast relies on members numbered from 0 without gaps.
    if (auto named = fromName(text))
        return named;
    const auto number = StrictInt(text);
    if (!number || *number < 0 || *number >= count)
        return std::nullopt;
    return static_cast<E>(*number);
}

// A float in the tolerant reading of the request base (point, else comma); none when neither.
std::optional<float> FloatField(std::string_view text)
{
    const char separator = DataBaseHttpCallController::Shared::Get().decimalSeparator;
    // The text is tried as it stands, then with points and commas exchanged: if "1.5" does not
    // read under the device's separator, "1,5" is tried.
    if (auto v = DataBaseHttpCallController::ParseDeviceFloat(text, separator))
        return v;
    std::string swapped(text);
    for (char& c : swapped)
        if (c == '.')
            c = ',';
        else if (c == ',')
            c = '.';
    return DataBaseHttpCallController::ParseDeviceFloat(swapped, separator);
}
} // namespace

std::vector<Row> PipeRows(const std::string& text)
{
    std::vector<Row> rows;
    const std::string_view all(text);
    std::size_t start = 0;
    // For "a|b\n\nc" the lines are "a|b", "" and "c", and the first alone becomes a row. A last
    // line without a line feed ends at the text's size, which puts start past the end and stops
    // the loop.
    while (start < all.size())
    {
        auto end = all.find('\n', start);
        if (end == std::string_view::npos)
            end = all.size();
        const std::string_view line = all.substr(start, end - start);
        if (!line.empty() && line.find('|') != std::string_view::npos)
            rows.push_back(DataBaseHttpCallController::SplitFields(line, '|'));
        start = end + 1;
    }
    return rows;
}

std::optional<int> StrictInt(std::string_view field)
{
    // from_chars accepts a minus but no plus, so one plus is removed by hand; a second one is
    // refused.
    if (!field.empty() && field.front() == '+')
        field.remove_prefix(1);
    if (field.empty() || field.front() == '+')
        return std::nullopt;
    int value = 0;
    const char* end = field.data() + field.size();
    const auto [ptr, ec] = std::from_chars(field.data(), end, value);
    // from_chars stops at the first character that is no digit, so "12a" or "12 " leaves ptr
    // before end and is refused. A number too large for int sets ec.
    if (ec != std::errc() || ptr != end)
        return std::nullopt;
    return value;
}

bool ApplyExperienceRow(const Row& row, GameConfigurationManager& config)
{
    if (Short(row, EXPERIENCE_FIELDS, "experience"))
        return false;
    // Values wait here until the nine fields have read; the configuration is not touched before
    // that.
    std::array<int, EXPERIENCE_FIELDS> v{};
    for (std::size_t i = 0; i < v.size(); ++i)
    {
        const auto n = StrictInt(row[i]);
        if (!n)
        {
            Unreadable("experience", i);
            return false;
        }
        v[i] = *n;
    }
    config.MaxLevelForPlayer = v[0];
    config.MaxLevelForShip = v[1];
    config.ConditionOfUsePenalityForDeath = v[2];
    config.ConditionOfUsePenalityForABattle = v[3];
    config.ExperienceGainForFFAKill = v[4];
    config.GoldGainBaseForEndGame = v[5];
    config.ExperienceGainForGoldenRunKill = v[6];
    config.ExperienceGainForGoldDrop = v[7];
    config.ExperienceGainBaseForCombo = v[8];
    return true;
}

bool ApplyPhysicsRow(const Row& row, GameConfigurationManager& config)
{
    if (Short(row, PHYSICS_FIELDS, "physics"))
        return false;
    std::array<int, PHYSICS_FIELDS> v{};
    for (std::size_t i = 0; i < v.size(); ++i)
    {
        const auto n = StrictInt(row[i]);
        if (!n)
        {
            Unreadable("physics", i);
            return false;
        }
        v[i] = *n;
    }
    config.DefaultBulletDamage = v[0];
    config.LocalDefaultBulletSpeed = v[1];
    config.OnlineDefaultBulletSpeed = v[2];
    config.DefaultRockDamage = v[3];
    config.DefaultShipDamage = v[4];
    config.deltaAnchor = v[5];
    // These two settings are floats, but the table holds them as strict integers, so "1.5" here
    // refuses the row.
    config.timeForHideGold = static_cast<float>(v[6]);
    config.GrosseBerthaLoading = static_cast<float>(v[7]);
    return true;
}

std::shared_ptr<ShipDefinition> ShipFromRow(const Row& row, const engine::Localisation& texts)
{
    constexpr const char* TABLE = "ship";
    if (Short(row, SHIP_FIELDS, TABLE))
        return nullptr;
    // Indices of the integer fields. n keeps the row's own numbering, so n[19] is field 19; places
    // of fields not listed stay 0 and must not be read as values.
    constexpr std::array<std::size_t, 22> INT_FIELDS = {0,  4,  5,  6,  7,  8,  9,  10, 11, 17, 18,
                                                        19, 20, 21, 22, 23, 27, 28, 29, 30, 31, 32};
    std::array<int, SHIP_FIELDS> n{};
    for (std::size_t i : INT_FIELDS)
    {
        const auto value = StrictInt(row[i]);
        if (!value)
        {
            Unreadable(TABLE, i);
            return nullptr;
        }
        n[i] = *value;
    }
    std::array<float, 4> sizes{};
    for (std::size_t i = 0; i < sizes.size(); ++i)
    {
        const auto value = FloatField(row[12 + i]);
        if (!value)
        {
            Unreadable(TABLE, 12 + i);
            return nullptr;
        }
        sizes[i] = *value;
    }
    const auto type = EnumField<ShipDefinition::ShipType>(row[16], ShipDefinition::ShipTypeFromName, 3);
    const auto user = EnumField<ShipDefinition::UserTypeAvailable>(row[25], ShipDefinition::UserTypeFromName, 3);
    const auto cannon = EnumField<ShipDefinition::ShipCannonType>(row[26], ShipDefinition::CannonTypeFromName, 3);
    // A reload or repair figure of 0 would divide by zero.
    const auto reload = ShipDefinition::SecondsFromTable(static_cast<float>(n[19]));
    const auto repair = ShipDefinition::SecondsFromTable(static_cast<float>(n[20]));
    if (!type || !user || !cannon || !reload || !repair)
    {
        // Reports one field, the first that failed in the order 16, 25, 26, 19, 20.
        Unreadable(TABLE, !type ? 16 : !user ? 25 : !cannon ? 26 : !reload ? 19 : 20);
        return nullptr;
    }

    auto ship = std::make_shared<ShipDefinition>(n[0]);
    ship->spriteName = std::string(row[1]);
    // A field 3 of "Kraken" gives the keyword "BoatKraken" and looks up "BoatKraken.Name" and
    // "BoatKraken.Description".
    const std::string keyword = "Boat" + std::string(row[3]);
    ship->entityKeyword = keyword;
    ship->SetEntityName(texts.Text(keyword + ".Name"));
    ship->SetEntityDescription(texts.Text(keyword + ".Description"));
    ship->health = n[4];
    ship->maxHealth = n[5];
    // The table's order turns round here: health comes before its maximum, but the shield's
    // maximum before the shield.
    ship->maxShield = n[6];
    ship->shield = n[7];
    ship->speed = ShipDefinition::SpeedFromTable(static_cast<float>(n[8]));
    // The raw figure is kept next to the converted one for display; reload and repair do the same
    // below.
    ship->speedForDisplay = static_cast<float>(n[8]);
    ship->turningRadius = ShipDefinition::TurningRadiusFromTable(n[9]);
    ship->goldCost = n[10];
    ship->mass = ShipDefinition::MassFromTable(static_cast<float>(n[11]));
    ship->width = sizes[0];
    ship->length = sizes[1];
    ship->offsetX = sizes[2];
    ship->offsetY = sizes[3];
    ship->type = *type;
    ship->SetShootingDelay(static_cast<float>(n[17]));
    ship->cannonNumber = n[18];
    ship->reloadSpeed = *reload;
    ship->reloadSpeedForDisplay = static_cast<float>(n[19]);
    ship->repairSpeed = *repair;
    ship->repairSpeedForDisplay = static_cast<float>(n[20]);
    ship->repairCapacity = ShipDefinition::RepairCapacityFromTable(n[21]);
    ship->itemSlotNumber = n[22];
    ship->itemStackNumber = n[23];
    ship->userType = *user;
    ship->cannonType = *cannon;
    ship->maxHealthEver = n[27];
    ship->maxShieldEver = n[28];
    ship->bulletSpeed = n[29];
    ship->bulletDamage = n[30];
    ship->tierNumber = n[31];
    ship->levelUnlocked = n[32];
    // Just "1" turns renting on; other text counts as no and does not refuse the row.
    ship->isRentShipAvailable = row[33] == "1";
    return ship;
}

std::shared_ptr<ConsumableDefinition> ConsumableFromRow(const Row& row)
{
    constexpr const char* TABLE = "item";
    if (Short(row, ITEM_FIELDS, TABLE))
        return nullptr;
    std::array<int, ITEM_FIELDS> n{};
    // These four are the fields read as strict integers, so they decide whether a row of
    // sufficient length is refused.
    for (std::size_t i : {0, 6, 7, 8})
    {
        const auto value = StrictInt(row[i]);
        if (!value)
        {
            Unreadable(TABLE, i);
            return nullptr;
        }
        n[i] = *value;
    }
    auto item = std::make_shared<ConsumableDefinition>(n[0]);
    item->spriteName = std::string(row[1]);
    const std::string keyword = "Bonus." + std::string(row[2]);
    item->entityKeyword = keyword;
    // Unlike a ship's, the item's name is the keyword itself, such as "Bonus.Speed", and its
    // description is the raw field 3; no lookup is made here.
    item->SetEntityName(keyword);
    item->SetEntityDescription(std::string(row[3]));
    // The match is exact: "True" or "1" reads as false.
    item->lockedInSaveData = row[4] == "true";
    item->lockedInCurrentGame = row[5] == "true";
    item->goldCost = n[6];
    item->duration = n[7];
    item->coolDownDuration = n[8];
    item->type = ConsumableDefinition::TypeFromItemTable(row[9]);
    return item;
}

} // namespace game::definition_rows
