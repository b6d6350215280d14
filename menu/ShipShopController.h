#pragma once
// The ship shop: the catalogue ships of a class the player does not own yet, each with its
// statistics, tier and price, bought with the lair's gold through the backend or tried first in
// a solo trial.
#include "core/ShipDefinition.h"
#include "engine/core/Handle.h"
#include "menu/FleetScreen.h"

#include <map>
#include <memory>
#include <string_view>
#include <vector>

namespace engine
{
class Button;
class Image;
class GameObject;
class Text;
} // namespace engine

namespace game
{
class MenuManager;

class ShipShopController final : public FleetScreen
{
public:
    enum class ShipShopControllerStatus
    {
        standBy = 0,
        waitingForBuyShipResponse = 1
    };
    static constexpr int MIN_PRICE = 2; // cheaper catalogue ships are not for sale

    void OnCreate() override;

    void SwitchToSloopShip();
    void SwitchToCorvetteShip();
    void SwitchToGalleonShip();
    // The next or previous class, wrapping from galleons to sloops.
    void SwitchToNextShipType();
    void SwitchToLastShipType();
    void SwitchNextShip();
    void SwitchLastShip();
    // Steps through the list until the ship shown has the id; a missing id ends where it began.
    void LoadShipById(int entityID);
    void LoadShipGeneralInformation(ShipDefinition& ship);
    void LoadShipDefinitionStats(ShipDefinition& ship);
    void NoMoreShips(std::string_view state);
    void BuyShip();
    void ConfirmBuyShip();
    void CancelBuyShip();
    void TryShip();

    // Whether the shown ship may be bought with this gold and level.
    static bool CanBuy(const ShipDefinition& ship, int gold, int level);

    engine::Handle<MenuManager> menuManager;
    engine::Handle<engine::GameObject> leftMenu;
    engine::Handle<engine::GameObject> centralMenu;
    engine::Handle<engine::GameObject> rightMenu;
    engine::Handle<engine::GameObject> leftArrow;
    engine::Handle<engine::GameObject> rightArrow;
    engine::Handle<engine::GameObject> noBoatsRemaining;
    engine::Handle<engine::Text> categoryText;
    engine::Handle<engine::GameObject> tryButton;
    engine::Handle<engine::GameObject> buyPanel;
    std::vector<std::shared_ptr<ShipDefinition>> shipList;
    std::shared_ptr<ShipDefinition> currentShipDefinition;
    ShipDefinition::ShipType currentClass = ShipDefinition::ShipType::Sloop;
    ShipShopControllerStatus shipShopControllerStatus = ShipShopControllerStatus::standBy;

protected:
    void OnFleetAnswer() override;

private:
    void OpenClass(ShipDefinition::ShipType type);
    void Show(const std::shared_ptr<ShipDefinition>& ship);
    void Step(int direction);
    bool IsEmptyShown() const;
    void Focus(engine::GameObject* target);
    int pendingShip_ = 0; // the ship the purchase was asked for
    std::map<const engine::Image*, float> fxAlpha_;
};

} // namespace game
