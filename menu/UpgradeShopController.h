#pragma once
// The upgrade shop: the eight statistics of an owned ship, each raised by up to four levels with
// the lair's gold, with the gain of the next level previewed and its price marked.
#include "engine/core/Handle.h"
#include "menu/FleetScreen.h"

#include <memory>
#include <string>
#include <vector>

namespace engine
{
class GameObject;
class Text;
} // namespace engine

namespace game
{
class MenuManager;
class UpgradableShipDefinition;

class UpgradeShopController final : public FleetScreen
{
public:
    enum class UpgradeShopStatus
    {
        standBy = 0,
        WaitingForBuyUpgradeResponse = 1
    };
    static constexpr int FAMILY_BASE = 100102000;
    static constexpr int MAX_LEVEL = 4;

    void OnCreate() override;
    // Each time the shop shows: the fleet read again, so a ship bought meanwhile is offered.
    void OnEnable() override;

    void LoadShipByEntiyID(int EntityID);
    void LoadShipByIndex(bool forceUseIndex);
    void SwitchNextShip();
    void SwitchLastShip();
    // UpgradeID: the statistic's family id, 100102000 + 100 x statistic.
    void BuyUpgrade(int UpgradeID);
    void ConfirmBuyUpgrade();
    void CancelBuyUpgrade();

    // Price of a level from the ship's catalogue price, each step rounded down.
    static int CalculGoldCost(int level, int goldCost);
    // The price text's words and colour for the next level: the price, "Maximum", the ship level
    // required or not enough gold.
    struct Marking
    {
        std::string text;
        bool red = false;
    };
    static Marking MarkPrice(int nextLevel, int shipLevel, int gold, int price, const std::string& maximum,
                             const std::string& levelRequired, const std::string& notEnoughGold);
    static int LevelOf(const UpgradableShipDefinition& ship, int statistic);

    engine::Handle<MenuManager> menuManager;
    engine::Handle<engine::GameObject> buyPanel;
    engine::Handle<engine::GameObject> CentralMenu;
    engine::Handle<engine::GameObject> ChosenShip;
    std::vector<std::shared_ptr<UpgradableShipDefinition>> ownedShipDefinitionListForShop;
    int currentIndex = 0;
    int currentUpgradeID = 0;
    UpgradeShopStatus upgradeShopStatus = UpgradeShopStatus::standBy;

    std::shared_ptr<UpgradableShipDefinition> ShownShip() const;

protected:
    void OnFleetAnswer() override;

private:
    void RefreshList();
    void ShowStatistics(UpgradableShipDefinition& ship);
    int pendingShip_ = 0;
};

} // namespace game
