#pragma once
// A ship as the player has it: one of the fleet (owned) or one hired for a match (rent). Its
// statistics are rebuilt from the catalogue row and its eight upgrade levels; its condition,
// experience and the consumables stored aboard belong to this one ship. Peers exchange it as
// its global id string.
#include "core/ConsumableDefinition.h"
#include "core/ShipDefinition.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace game
{

class UpgradableShipDefinition : public ShipDefinition
{
public:
    enum class StoreShipType
    {
        Rent = 0,
        Owned = 1
    };
    // Consumable id -> count (always at least 1), in insertion order.
    using ItemStorage = std::vector<std::pair<int, int>>;

    static constexpr int ALWAYS_AVAILABLE_SHIP_ID = 100100100;
    static constexpr int DEFAULT_SHIP_ID = 100100201;

    UpgradableShipDefinition() = default;
    // A fresh or rent ship at that level: every upgrade id is its family id + level, condition 100,
    // and the rent price is a tenth of the catalogue price.
    UpgradableShipDefinition(int entityID, int level);
    // A ship described by its global id string. A malformed or implausible string is refused with
    // a warning and leaves the ship at level-0 upgrades with empty storage.
    UpgradableShipDefinition(int entityID, std::string_view globalID);
    // An owned ship as the backend lists it.
    UpgradableShipDefinition(int entityID, int level, int experienceGain, int conditionOfUse, int maxHealthUpgradeID,
                             int maxShieldUpgradeID, int speedUpgradeID, int turningRadiusUpgradeID,
                             int itemStackNumberUpgradeID, int cannonNumberUpgradeID, int reloadSpeedUpgradeID,
                             int repairSpeedUpgradeID);

    // The ship a global id string describes, or null (a warning logged) when the string is
    // malformed, names a ship or consumable missing from the catalogues, or claims more than a
    // ship can carry.
    static std::shared_ptr<UpgradableShipDefinition> FromGlobalId(std::string_view globalID);

    // Rebuilds names, sprite and statistics from the catalogue row and the upgrade levels.
    // Without a catalogue row (unknown id) the statistics are left as they are.
    void BuildStats();
    // Stores the id in the slot named by its seventh digit; does not rebuild.
    void UpgradeStat(int upgradeEntityID);
    static int GetUpgradeLevelByID(int upgradeID) { return upgradeID % 100; }

    int ConditionOfUse() const { return conditionOfUse; }
    // Ship 100100100 always keeps 100. At 0 or below on the ship being sailed, the sailed ship
    // becomes the fleet's 100100100 (or none).
    void SetConditionOfUse(int value);
    // Gold to bring the ship back to 100: 29 per missing percent.
    int GetRepairCost() const;

    bool IsItemStocable(int entityID) const;
    bool AddItemsInStorage(int entityID);
    // A new record of the consumable taken (id and lock flags only), or null.
    std::shared_ptr<ConsumableDefinition> UseItemFromStorage(int entityID);
    int GetItemNumberById(int entityID) const;

    // "id/u1/../u8|w:c/w:c|p:c", plain decimal, storage in insertion order.
    std::string GetUniqueGlobalId() const;

    int Level();
    int ExperienceGainForCurrentLevel();
    int ExperienceForReachLevelRequired();
    void SetLevel(int value) { level = value; }
    int ExperienceGain() const { return experienceGain; }
    void SetExperienceGain(int value) { experienceGain = value; }
    StoreShipType StoreType() const { return storeType; }
    void SetStoreType(StoreShipType value) { storeType = value; }

    void BuildSave(int conditionOfUse, int maxHealthUpgradeID, int maxShieldUpgradeID, int speedUpgradeID,
                   int turningRadiusUpgradeID, int itemStackNumberUpgradeID, int cannonNumberUpgradeID,
                   int reloadSpeedUpgradeID, int repairSpeedUpgradeID);
    // Every catalogue consumable "id:count" joined by "/", counts of 0 included.
    std::string GetItemsBodyRequestForBddRefresh() const;
    int GetSlotNumberBuUpGradeId() const { return 0; }
    int GetStackNumberBuUpGradeId() const { return 0; }

    int conditionOfUse = 0;
    int maxHealthUpgradeID = 0;
    int maxShieldUpgradeID = 0;
    int speedUpgradeID = 0;
    int turningRadiusUpgradeID = 0;
    int itemStackNumberUpgradeID = 0;
    int cannonNumberUpgradeID = 0;
    int reloadSpeedUpgradeID = 0;
    int repairSpeedUpgradeID = 0;
    StoreShipType storeType = StoreShipType::Rent;
    int experienceGain = 0;
    int experienceGainForCurrentLevel = 0;
    int experienceForReachLevelRequired = 0;
    int level = 0;
    ItemStorage StorageWeaponItemList;
    ItemStorage StoragePowerItemList;

private:
    void InitCommon(int entityID);
    // Fills upgrades and storage from the string; false (why set) when it is refused.
    bool ApplyGlobalId(std::string_view globalID, std::string& why);
    void SetAllUpgrades(int level);
    void ComputeLevel();
    ItemStorage& StorageFor(int entityID);
    const ItemStorage& StorageFor(int entityID) const;
};

} // namespace game
