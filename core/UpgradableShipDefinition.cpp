/*
 * Builds a ship's final statistics from its catalogue row and eight upgrade ids, and keeps its
 * condition, experience and stored consumables. The constructors that take an id and FromGlobalId
 * run InitCommon first, then set the upgrade ids, then BuildStats, which reads both. A peer's
 * string passes ParseGlobalIdText for its form and ApplyGlobalId for its content, and
 * GetUniqueGlobalId writes that same form. The storage methods use the stack and slot limits that
 * BuildStats sets, so items can only go in after it. The catalogue comes from Config(), which may
 * be null, and the methods that use it then refuse, skip or fall back.
 */
#include "core/UpgradableShipDefinition.h"

#include "core/GameConfigurationManager.h"
#include "engine/core/GameInstance.h"
#include "engine/core/Log.h"
#include "engine/core/TextHelpers.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cstdint>

namespace game
{
namespace
{

constexpr const char* LOG_TAG = "ships";
constexpr const char* NOT_A_CONSUMABLE = "Object not a consumable";
constexpr int UPGRADE_FAMILY_BASE = 1001020; // upgrade id / 100 = this + statistic digit
constexpr int UPGRADE_SLOTS = 8;
// Peers send this string; anything longer than a full ship with every kind stored is not ours.
constexpr std::size_t MAX_GLOBAL_ID_LENGTH = 512;
// Beyond this the reload and repair times of an upgraded ship would reach zero.
constexpr int MAX_UPGRADE_LEVEL = 9;
constexpr int REPAIR_COST_PER_HUNDRED = 2900;

// Numbers as read from the string, checked for form only: nothing here has been looked up in the
// catalogue yet. Index 0 of upgrades holds statistic digit 1, index 7 holds digit 8.
struct ParsedGlobalId
{
    int shipId = 0;
    std::array<int, UPGRADE_SLOTS> upgrades{};
    std::vector<std::pair<int, int>> weapons;
    std::vector<std::pair<int, int>> powers;
};

using engine::text::SplitViews;

// Digits only: no sign, no spaces, no empty text, and it must fit an int.
std::optional<int> StrictNumber(std::string_view text)
{
    // Ten digits is the length of the largest int, 2147483647. Leading zeros count towards the
    // length, so "007" gives 7 but an eleven-character "00000000007" is refused.
    if (text.empty() || text.size() > 10)
        return std::nullopt;
    for (char c : text)
        if (c < '0' || c > '9')
            return std::nullopt;
    int value = 0;
    // Ten digits can still be too many: 9999999999 passes the length test and is caught here as
    // out of range.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// Appends the entries of one storage section to out. On a bad entry the earlier ones stay in out,
// which is harmless because the caller then drops the whole parsed record.
bool ParseSection(std::string_view section, std::vector<std::pair<int, int>>& out, std::string& why)
{
    // AppendStorage writes nothing for an empty list, so an empty section has to be accepted as no
    // items.
    if (section.empty())
        return true;
    for (std::string_view piece : SplitViews(section, '/'))
    {
        const std::vector<std::string_view> pair = SplitViews(piece, ':');
        if (pair.size() != 2)
        {
            why = "storage entry is not id:count";
            return false;
        }
        const auto id = StrictNumber(pair[0]);
        const auto count = StrictNumber(pair[1]);
        if (!id || !count)
        {
            why = "storage entry is not two numbers";
            return false;
        }
        // A repeated id stays as separate entries here; AddItemsInStorage later merges them into
        // one stack.
        out.emplace_back(*id, *count);
    }
    return true;
}

// Checks everything that can be judged without the catalogue, and stops at the first failure with
// its reason in why.
std::optional<ParsedGlobalId> ParseGlobalIdText(std::string_view text, std::string& why)
{
    if (text.size() > MAX_GLOBAL_ID_LENGTH)
    {
        why = "too long";
        return std::nullopt;
    }
    const std::vector<std::string_view> sections = SplitViews(text, '|');
    if (sections.size() != 3)
    {
        why = "not three sections";
        return std::nullopt;
    }
    const std::vector<std::string_view> ids = SplitViews(sections[0], '/');
    if (ids.size() != 1 + UPGRADE_SLOTS)
    {
        why = "not a ship id and eight upgrade ids";
        return std::nullopt;
    }
    ParsedGlobalId parsed;
    const auto shipId = StrictNumber(ids[0]);
    if (!shipId)
    {
        why = "ship id is not a number";
        return std::nullopt;
    }
    parsed.shipId = *shipId;
    for (int slot = 0; slot < UPGRADE_SLOTS; ++slot)
    {
        const auto upgrade = StrictNumber(ids[static_cast<std::size_t>(slot) + 1]);
        // For 100102307 the division gives 1001023, which is the base plus 3, so it is only
        // accepted as the third upgrade; the remainder 7 is its level. Ids in another order are
        // refused, because ApplyGlobalId assigns them by position.
        if (!upgrade || *upgrade / 100 != UPGRADE_FAMILY_BASE + slot + 1 || *upgrade % 100 > MAX_UPGRADE_LEVEL)
        {
            why = "upgrade " + std::to_string(slot + 1) + " is not an upgrade id of its statistic";
            return std::nullopt;
        }
        parsed.upgrades[static_cast<std::size_t>(slot)] = *upgrade;
    }
    if (!ParseSection(sections[1], parsed.weapons, why) || !ParseSection(sections[2], parsed.powers, why))
        return std::nullopt;
    return parsed;
}

void AppendStorage(std::string& out, const UpgradableShipDefinition::ItemStorage& storage)
{
    bool first = true;
    for (const auto& [id, count] : storage)
    {
        if (!first)
            out += '/';
        first = false;
        out += std::to_string(id);
        out += ':';
        out += std::to_string(count);
    }
}

// Null when no game instance is current, so callers must test the result before using it.
GameConfigurationManager* Config()
{
    engine::GameInstance* instance = engine::GameInstance::Current();
    return instance ? &GameConfigurationManager::Of(*instance) : nullptr;
}

} // namespace

// Sets what does not depend on upgrades. It must run before BuildStats, ApplyGlobalId and
// SetConditionOfUse, which all read entityID. For an id missing from the catalogue the keyword is
// left as it was.
void UpgradableShipDefinition::InitCommon(int id)
{
    entityID = id;
    lockedInSaveData = true;
    lockedInCurrentGame = true;
    if (GameConfigurationManager* config = Config())
        if (auto row = config->GetBddShipDefinitionById(id))
            entityKeyword = row->entityKeyword;
}

// The third digit from the right selects the statistic and the last two hold the level, so level 3
// gives 100102103 for health and 100102803 for repair. A level of 100 or more would spill into the
// next statistic: 100102100 + 100 is the shield id of level 0.
void UpgradableShipDefinition::SetAllUpgrades(int upgradeLevel)
{
    maxHealthUpgradeID = 100102100 + upgradeLevel;
    maxShieldUpgradeID = 100102200 + upgradeLevel;
    speedUpgradeID = 100102300 + upgradeLevel;
    turningRadiusUpgradeID = 100102400 + upgradeLevel;
    itemStackNumberUpgradeID = 100102500 + upgradeLevel;
    cannonNumberUpgradeID = 100102600 + upgradeLevel;
    reloadSpeedUpgradeID = 100102700 + upgradeLevel;
    repairSpeedUpgradeID = 100102800 + upgradeLevel;
}

UpgradableShipDefinition::UpgradableShipDefinition(int id, int levelValue)
{
    InitCommon(id);
    level = levelValue;
    storeType = StoreShipType::Rent;
    SetAllUpgrades(levelValue);
    conditionOfUse = 100;
    BuildStats();
    // Must follow BuildStats, which sets goldCost to the full catalogue price; another BuildStats
    // call brings that full price back. The division drops the remainder, so 1005 becomes 100.
    goldCost = goldCost / 10;
}

// The string carries neither condition nor experience, so both keep their default of 0 and the
// caller has to set them if they matter.
UpgradableShipDefinition::UpgradableShipDefinition(int id, std::string_view globalID)
{
    InitCommon(id);
    storeType = StoreShipType::Owned;
    std::string why;
    if (ApplyGlobalId(globalID, why))
        return;
    engine::Log::Warning(LOG_TAG, "refused ship string (" + why + ")");
    // ApplyGlobalId may have stored the upgrades and built statistics from them before a storage
    // entry failed, so upgrades, storage and statistics are all reset.
    SetAllUpgrades(0);
    StorageWeaponItemList.clear();
    StoragePowerItemList.clear();
    BuildStats();
}

// Needs entityID set beforehand. A false return can come after the upgrades and statistics were
// already replaced, so the caller must reset or discard the ship.
bool UpgradableShipDefinition::ApplyGlobalId(std::string_view globalID, std::string& why)
{
    const std::optional<ParsedGlobalId> parsed = ParseGlobalIdText(globalID, why);
    if (!parsed)
        return false;
    // FromGlobalId takes the id from the string itself, so this can only fail for the constructor,
    // where the id arrives separately.
    if (parsed->shipId != entityID)
    {
        why = "ship id differs from the one announced";
        return false;
    }
    GameConfigurationManager* config = Config();
    if (!config || !config->GetBddShipDefinitionById(entityID))
    {
        why = "ship is not in the catalogue";
        return false;
    }
    // An upgrade is only sold up to the ship's own level, which stops at MaxLevelForShip.
    const int maxUpgrade = std::clamp(config->MaxLevelForShip, 0, MAX_UPGRADE_LEVEL);
    // With MaxLevelForShip at 5, an id ending in 05 passes and one ending in 06 is refused,
    // although the parser accepts levels up to 9.
    for (int upgrade : parsed->upgrades)
        if (GetUpgradeLevelByID(upgrade) > maxUpgrade)
        {
            why = "upgrade above the highest ship level";
            return false;
        }
    maxHealthUpgradeID = parsed->upgrades[0];
    maxShieldUpgradeID = parsed->upgrades[1];
    speedUpgradeID = parsed->upgrades[2];
    turningRadiusUpgradeID = parsed->upgrades[3];
    itemStackNumberUpgradeID = parsed->upgrades[4];
    cannonNumberUpgradeID = parsed->upgrades[5];
    reloadSpeedUpgradeID = parsed->upgrades[6];
    repairSpeedUpgradeID = parsed->upgrades[7];
    // The storage checks below compare against ItemStackNumber(), which includes the stack upgrade
    // just assigned. Without this call they would use the limits the ship had before.
    BuildStats();
    // Every entry is checked before any unit is added, so a hostile count costs nothing.
    const auto checkSection =
        [&](const std::vector<std::pair<int, int>>& section, ConsumableDefinition::ConsumableType wanted)
    {
        for (const auto& [itemId, count] : section)
        {
            // The type has to match the section as well: a power listed among the weapons is
            // refused with the same message as an unknown id.
            if (!config->IsConsumableDefinitionById(itemId) || config->GetConsumableTypeById(itemId) != wanted)
            {
                why = "stores an unknown consumable " + std::to_string(itemId);
                return false;
            }
            if (count < 1 || count > ItemStackNumber())
            {
                why = "stores more than a stack";
                return false;
            }
        }
        return true;
    };
    if (!checkSection(parsed->weapons, ConsumableDefinition::ConsumableType::BulletWeapon) ||
        !checkSection(parsed->powers, ConsumableDefinition::ConsumableType::Power))
        return false;
    // Adding unit by unit sends each one through AddItemsInStorage, which chooses the list from
    // the catalogue type and counts repeated ids in one entry.
    for (const auto* section : {&parsed->weapons, &parsed->powers})
        for (const auto& [itemId, count] : *section)
            for (int i = 0; i < count; ++i)
                AddItemsInStorage(itemId);
    return true;
}

UpgradableShipDefinition::UpgradableShipDefinition(int id, int levelValue, int experienceGainValue,
                                                   int conditionOfUseValue, int maxHealthUpgrade, int maxShieldUpgrade,
                                                   int speedUpgrade, int turningRadiusUpgrade, int itemStackUpgrade,
                                                   int cannonNumberUpgrade, int reloadSpeedUpgrade,
                                                   int repairSpeedUpgrade)
{
    InitCommon(id);
    level = levelValue;
    storeType = StoreShipType::Owned;
    experienceGain = experienceGainValue;
    // BuildSave runs after InitCommon because its condition rule depends on entityID, and before
    // BuildStats because the statistics depend on the upgrade ids. A condition of 0 or less can
    // change the ship being sailed already during construction.
    BuildSave(conditionOfUseValue, maxHealthUpgrade, maxShieldUpgrade, speedUpgrade, turningRadiusUpgrade,
              itemStackUpgrade, cannonNumberUpgrade, reloadSpeedUpgrade, repairSpeedUpgrade);
    BuildStats();
}

std::shared_ptr<UpgradableShipDefinition> UpgradableShipDefinition::FromGlobalId(std::string_view globalID)
{
    std::string why;
    // This first parse is needed to learn the ship id for InitCommon; ApplyGlobalId then parses
    // the text again. A ship that fails halfway is dropped here and never reaches the caller.
    const std::optional<ParsedGlobalId> parsed = ParseGlobalIdText(globalID, why);
    auto ship = std::make_shared<UpgradableShipDefinition>();
    if (parsed)
    {
        ship->InitCommon(parsed->shipId);
        ship->storeType = StoreShipType::Owned;
        if (ship->ApplyGlobalId(globalID, why))
            return ship;
    }
    engine::Log::Warning(LOG_TAG, "refused ship string (" + why + ")");
    return nullptr;
}

// Starts from the catalogue values each time, so repeated calls do not pile up bonuses. It also
// sets health to the new maximum and shield to the catalogue value, which undoes any damage the
// ship has taken.
void UpgradableShipDefinition::BuildStats()
{
    GameConfigurationManager* config = Config();
    std::shared_ptr<ShipDefinition> row = config ? config->GetBddShipDefinitionById(entityID) : nullptr;
    if (!row)
        return;
    ShipDefinition& d = *row;
    entityName = d.EntityName();
    spriteName = d.spriteName;
    entityDescription = d.EntityDescription();

    // An upgrade id still at 0 gives level 0, which leaves the catalogue value unchanged.
    const int l1 = GetUpgradeLevelByID(maxHealthUpgradeID);
    const int l2 = GetUpgradeLevelByID(maxShieldUpgradeID);
    const int l3 = GetUpgradeLevelByID(speedUpgradeID);
    const int l4 = GetUpgradeLevelByID(turningRadiusUpgradeID);
    const int l5 = GetUpgradeLevelByID(itemStackNumberUpgradeID);
    const int l6 = GetUpgradeLevelByID(cannonNumberUpgradeID);
    const int l7 = GetUpgradeLevelByID(reloadSpeedUpgradeID);
    const int l8 = GetUpgradeLevelByID(repairSpeedUpgradeID);

    // Each level adds a quarter of the base: 1000 at level 3 becomes 1000 + 3000 / 4 = 1750.
    // Multiplying before dividing avoids losing the fraction early. Shield follows the same rule.
    SetMaxHealth(d.MaxHealth() + d.MaxHealth() * l1 / 4);
    health = MaxHealth();
    maxHealthEver = d.maxHealthEver;
    SetMaxShield(d.MaxShield() + d.MaxShield() * l2 / 4);
    shield = d.shield;
    maxShieldEver = d.maxShieldEver;
    // Each level adds a twentieth of the base, so a speed of 10 at level 4 becomes 12. Turning
    // radius grows at the same rate.
    SetSpeed(d.Speed() + d.Speed() * static_cast<float>(l3) / 20.0f);
    speedForDisplay = d.speedForDisplay + d.speedForDisplay * static_cast<float>(l3) / 20.0f;
    SetTurningRadius(d.TurningRadius() + d.TurningRadius() * l4 / 20);
    // The value used in play shrinks by a tenth of the base per level while the displayed one
    // grows by a tenth. At level 3 a base of 2 becomes 1.4, and a displayed 50 becomes 65. Repair
    // works the same way.
    SetReloadSpeed(d.ReloadSpeed() - d.ReloadSpeed() * static_cast<float>(l7) / 10.0f);
    reloadSpeedForDisplay = d.reloadSpeedForDisplay + d.reloadSpeedForDisplay * static_cast<float>(l7) / 10.0f;
    SetRepairSpeed(d.RepairSpeed() - d.RepairSpeed() * static_cast<float>(l8) / 10.0f);
    repairSpeedForDisplay = d.repairSpeedForDisplay + d.repairSpeedForDisplay * static_cast<float>(l8) / 10.0f;
    // These two grow by fixed steps and not by a share of the base: one more item per stack and
    // two more cannons for each level.
    SetItemStackNumber(d.ItemStackNumber() + l5);
    SetCannonNumber(d.CannonNumber() + 2 * l6);
    tierNumber = d.tierNumber;
    mass = d.mass;
    width = d.width;
    length = d.length;
    offsetX = d.offsetX;
    offsetY = d.offsetY;
    shootingDelay = d.shootingDelay;
    bulletDamage = d.bulletDamage;
    bulletSpeed = d.bulletSpeed;
    repairCapacity = d.repairCapacity;
    itemSlotNumber = d.itemSlotNumber;
    type = d.type;
    userType = d.userType;
    goldCost = d.goldCost;
    // Rebuilding locks a ship with a price again, even if the flag had been cleared; a ship with
    // no price keeps its flag.
    if (goldCost >= 1)
        lockedInCurrentGame = true;
}

void UpgradableShipDefinition::UpgradeStat(int upgradeEntityID)
{
    // For 100102305 the division gives 1001023 and the last digit 3 selects speed. The digits 0
    // and 9 match no statistic and change nothing.
    switch ((upgradeEntityID / 100) % 10)
    {
    case 1:
        maxHealthUpgradeID = upgradeEntityID;
        break;
    case 2:
        maxShieldUpgradeID = upgradeEntityID;
        break;
    case 3:
        speedUpgradeID = upgradeEntityID;
        break;
    case 4:
        turningRadiusUpgradeID = upgradeEntityID;
        break;
    case 5:
        itemStackNumberUpgradeID = upgradeEntityID;
        break;
    case 6:
        cannonNumberUpgradeID = upgradeEntityID;
        break;
    case 7:
        reloadSpeedUpgradeID = upgradeEntityID;
        break;
    case 8:
        repairSpeedUpgradeID = upgradeEntityID;
        break;
    default:
        break;
    }
}

void UpgradableShipDefinition::SetConditionOfUse(int value)
{
    conditionOfUse = entityID == ALWAYS_AVAILABLE_SHIP_ID ? 100 : value;
    // The always available ship has just been given 100 and so returns here, which means the
    // replacement chosen below is never the ship that wore out.
    if (conditionOfUse > 0)
        return;
    GameConfigurationManager* config = Config();
    // Ships are compared by id and not by object, so another instance of the sailed ship also
    // triggers the switch.
    if (config && config->CurrentShipInGame && config->CurrentShipInGame->entityID == entityID)
        config->CurrentShipInGame = config->GetOwnedShipDefinitionById(ALWAYS_AVAILABLE_SHIP_ID);
}

int UpgradableShipDefinition::GetRepairCost() const
{
    // A condition of 75 costs 25 * 2900 / 100 = 725. The long constant makes the product 64-bit,
    // so it cannot overflow before the division.
    return static_cast<int>((100LL - conditionOfUse) * REPAIR_COST_PER_HUNDRED / 100);
}

// Anything the catalogue does not call a bullet weapon goes to the power list, and so does every
// id when there is no catalogue.
UpgradableShipDefinition::ItemStorage& UpgradableShipDefinition::StorageFor(int id)
{
    GameConfigurationManager* config = Config();
    const bool weapon =
        config && config->GetConsumableTypeById(id) == ConsumableDefinition::ConsumableType::BulletWeapon;
    return weapon ? StorageWeaponItemList : StoragePowerItemList;
}

const UpgradableShipDefinition::ItemStorage& UpgradableShipDefinition::StorageFor(int id) const
{
    // Casting const away is acceptable because the other overload changes nothing and its result
    // is returned as const.
    return const_cast<UpgradableShipDefinition*>(this)->StorageFor(id);
}

// Tells whether one more unit would fit. A kind already aboard depends only on its stack, and the
// slot limit applies only to a new kind.
bool UpgradableShipDefinition::IsItemStocable(int id) const
{
    GameConfigurationManager* config = Config();
    if (!config || !config->IsConsumableDefinitionById(id))
        return false;
    const ItemStorage& storage = StorageFor(id);
    for (const auto& [storedId, count] : storage)
        if (storedId == id)
            return count < ItemStackNumber();
    const auto kinds = std::count_if(storage.begin(), storage.end(), [](const auto& e) { return e.second > 0; });
    // Each list gets half of the slots, rounded down: with 6 slots, a fourth kind of weapon is
    // refused even if no power is stored.
    return kinds < itemSlotNumber / 2;
}

// Adds a single unit and returns true only if it went in. The limit for a new kind is
// itemSlotNumber entries in its list, whereas IsItemStocable answers with half of that.
bool UpgradableShipDefinition::AddItemsInStorage(int id)
{
    GameConfigurationManager* config = Config();
    if (!config || !config->IsConsumableDefinitionById(id))
    {
        engine::Log::Warning(LOG_TAG, NOT_A_CONSUMABLE);
        return false;
    }
    ItemStorage& storage = StorageFor(id);
    for (auto& [storedId, count] : storage)
        if (storedId == id)
        {
            if (count >= ItemStackNumber())
                return false;
            ++count;
            return true;
        }
    if (static_cast<int>(storage.size()) >= itemSlotNumber)
        return false;
    storage.emplace_back(id, 1);
    return true;
}

std::shared_ptr<ConsumableDefinition> UpgradableShipDefinition::UseItemFromStorage(int id)
{
    GameConfigurationManager* config = Config();
    if (!config || !config->IsConsumableDefinitionById(id))
        return nullptr;
    ItemStorage& storage = StorageFor(id);
    auto it = std::find_if(storage.begin(), storage.end(), [id](const auto& e) { return e.first == id; });
    if (it == storage.end() || it->second <= 0)
        return nullptr;
    // Removing the entry at zero keeps every stored count at 1 or more and frees the slot for
    // another kind.
    if (--it->second <= 0)
        storage.erase(it);
    return std::make_shared<ConsumableDefinition>(id);
}

int UpgradableShipDefinition::GetItemNumberById(int id) const
{
    for (const auto& [storedId, count] : StorageFor(id))
        if (storedId == id)
            return count;
    return 0;
}

std::string UpgradableShipDefinition::GetUniqueGlobalId() const
{
    std::string out = std::to_string(entityID);
    // The order must stay that of statistic digits 1 to 8, since the parser checks each position
    // against its digit.
    for (int upgrade : {maxHealthUpgradeID, maxShieldUpgradeID, speedUpgradeID, turningRadiusUpgradeID,
                        itemStackNumberUpgradeID, cannonNumberUpgradeID, reloadSpeedUpgradeID, repairSpeedUpgradeID})
    {
        out += '/';
        out += std::to_string(upgrade);
    }
    out += '|';
    AppendStorage(out, StorageWeaponItemList);
    // Both bars are written even for empty lists, because the parser insists on three sections; an
    // empty ship ends in "||".
    out += '|';
    AppendStorage(out, StoragePowerItemList);
    return out;
}

// Works out the level from the total experience and overwrites whatever SetLevel or a constructor
// stored. The three getters below call it first, so they follow any change of experience or tier.
void UpgradableShipDefinition::ComputeLevel()
{
    GameConfigurationManager* config = Config();
    const int maxLevel = config ? config->MaxLevelForShip : 5;
    const auto delta = [this](int lvl)
    {
        // The tier comes from the catalogue (or a save file); keep the step number in range.
        const int64_t step = 10LL * tierNumber + lvl - 9;
        const int64_t bounded = std::clamp<int64_t>(step, INT_MIN / 2, INT_MAX / 2);
        return GameConfigurationManager::GetDeltaExperienceRequiredForReachLevel(static_cast<int>(bounded));
    };
    int64_t remaining = experienceGain;
    int reached = 1;
    // Pays for one level at a time. With costs of 100 and 200, an experience of 250 reaches level
    // 2 with 150 of 200 towards the next; having exactly the cost is enough to advance.
    while (reached < maxLevel)
    {
        const int d = delta(reached);
        if (remaining < d)
        {
            experienceGainForCurrentLevel = static_cast<int>(remaining);
            experienceForReachLevelRequired = d;
            break;
        }
        remaining -= d;
        ++reached;
    }
    level = reached;
    // At the highest level there is no next one to pay for, so both figures are made equal and
    // progress reads as complete.
    if (reached == maxLevel)
    {
        experienceGainForCurrentLevel = delta(maxLevel);
        experienceForReachLevelRequired = delta(maxLevel);
    }
}

int UpgradableShipDefinition::Level()
{
    ComputeLevel();
    return level;
}

int UpgradableShipDefinition::ExperienceGainForCurrentLevel()
{
    ComputeLevel();
    return experienceGainForCurrentLevel;
}

int UpgradableShipDefinition::ExperienceForReachLevelRequired()
{
    ComputeLevel();
    return experienceForReachLevelRequired;
}

// Only stores the values: the statistics stay as they were until BuildStats is called.
void UpgradableShipDefinition::BuildSave(int conditionOfUseValue, int maxHealthUpgrade, int maxShieldUpgrade,
                                         int speedUpgrade, int turningRadiusUpgrade, int itemStackUpgrade,
                                         int cannonNumberUpgrade, int reloadSpeedUpgrade, int repairSpeedUpgrade)
{
    SetConditionOfUse(conditionOfUseValue);
    maxHealthUpgradeID = maxHealthUpgrade;
    maxShieldUpgradeID = maxShieldUpgrade;
    speedUpgradeID = speedUpgrade;
    turningRadiusUpgradeID = turningRadiusUpgrade;
    itemStackNumberUpgradeID = itemStackUpgrade;
    cannonNumberUpgradeID = cannonNumberUpgrade;
    reloadSpeedUpgradeID = reloadSpeedUpgrade;
    repairSpeedUpgradeID = repairSpeedUpgrade;
}

std::string UpgradableShipDefinition::GetItemsBodyRequestForBddRefresh() const
{
    GameConfigurationManager* config = Config();
    if (!config)
        return {};
    std::string out;
    for (const auto& item : config->Consumables())
    {
        if (!item)
            continue;
        // Testing the text and not the position means skipped null entries leave no stray
        // separator.
        if (!out.empty())
            out += '/';
        out += std::to_string(item->entityID) + ":" + std::to_string(GetItemNumberById(item->entityID));
    }
    return out;
}

} // namespace game
