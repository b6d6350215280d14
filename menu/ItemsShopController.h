#pragma once
// The items shop: shot and powers bought with the lair's gold into the hold of an owned ship,
// within the ship's slots and stack size.
#include "engine/core/Handle.h"
#include "menu/FleetScreen.h"

#include <memory>
#include <string_view>
#include <vector>

namespace engine
{
class GameObject;
}

namespace game
{
class ConsumableDefinition;
class GameConfigurationManager;
class MenuManager;
class UpgradableShipDefinition;

class ItemsShopController final : public FleetScreen
{
public:
    enum class ItemsShopStatus
    {
        standBy = 0,
        WaitingForBuyItemResponse = 1
    };
    static constexpr int DEFAULT_ITEM = 100101104;

    void OnCreate() override;
    // Each time the shop shows: the fleet read again and the ship shown reloaded.
    void OnEnable() override;

    void LoadShipByIndex(bool forceUseIndex);
    void SwitchNextShip();
    void SwitchLastShip();
    void LoadItemDefinition(int itemID);
    void BuyItem(int itemID);
    void ConfirmBuyItem();
    void CancelBuyItem();

    std::shared_ptr<UpgradableShipDefinition> ShownShip() const;
    // The catalogue id of the item an item button is named after; 0 when none.
    static int ItemIdOf(const GameConfigurationManager& config, std::string_view keyword);

    engine::Handle<MenuManager> menuManager;
    engine::Handle<engine::GameObject> buyPanel;
    engine::Handle<engine::GameObject> stacks;
    std::vector<std::shared_ptr<UpgradableShipDefinition>> ownedShipDefinitionListForShop;
    int currentIndex = 0;
    std::shared_ptr<ConsumableDefinition> currentConsumableDefinition;
    ItemsShopStatus itemsShopStatus = ItemsShopStatus::standBy;

protected:
    void OnFleetAnswer() override;

private:
    void RefreshList();
    bool BuyEnabled() const;
    int pendingShip_ = 0;
    int pendingItem_ = 0;
};

} // namespace game
