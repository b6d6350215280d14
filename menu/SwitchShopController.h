#pragma once
// The shops' switcher: three buttons, the current shop's first, with an icon row and the focused
// button's description. Remembers the shop shown last and the owned ship the upgrade and items
// shops showed last.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <array>
#include <cstdint>
#include <memory>

namespace engine
{
class GameObject;
class Image;
class Text;
} // namespace engine

namespace game
{
class MenuManager;
class UpgradableShipDefinition;

class SwitchShopController final : public engine::Component
{
public:
    static constexpr float FIRST_ICON_SCALE = 1.5f;

    void OnCreate() override;
    // Escape or the pad's east button with the switcher open goes back to the shop.
    void OnUpdate(float dt) override;

    void SwitchToTriChoiceButton();
    void CheckSpritePlacement();
    void ShopDescription(engine::GameObject* selectedButton);
    void SwitchToShipShopScreen();
    void SwitchToUpgradeShopScreen();
    void SwitchToItemsShopScreen();
    void BackToCurrentShopScreen();

    // The three shops in the switcher's order when that shop is the current one: (ships,
    // upgrades, items), (upgrades, items, ships) or (items, ships, upgrades); empty for any other.
    std::array<engine::GameObject*, 3> Rotation(const engine::GameObject* current) const;

    engine::Handle<engine::GameObject> currentShopScreen;
    std::shared_ptr<UpgradableShipDefinition> CurrentShipDefinition;
    engine::Handle<engine::GameObject> shipsPanel;
    engine::Handle<engine::GameObject> upgradesPanel;
    engine::Handle<engine::GameObject> itemsPanel;
    engine::Handle<engine::GameObject> switchPanel;
    std::array<engine::Handle<engine::GameObject>, 3> places;  // "Place1".."Place3"
    std::array<engine::Handle<engine::GameObject>, 3> buttons; // ships, upgrades, items
    engine::Handle<engine::Text> descriptionText;
    std::array<engine::Handle<engine::Image>, 3> spritePlaces; // the icon row, first to third
    engine::Handle<MenuManager> menuManager;
    // The frame the switcher last went back to a shop: the same press must not also leave it.
    uint64_t closedFrame = UINT64_MAX;

private:
    void Bind();
    void ShowOnly(engine::GameObject* shop);
    int IndexOf(const engine::GameObject* shop) const;
    bool bound_ = false;
};

} // namespace game
