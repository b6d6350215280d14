// The match HUD as the input listener while the shop is in front, and its buttons that act on
// the local ship (repair, anchor, mortar, item stack).
#include "core/BonusAndStackController.h"
#include "core/GameConfigurationManager.h"
#include "core/GameSettings.h"
#include "core/UpgradableShipDefinition.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "input/InputManagerListener.h"
#include "online_ship/OnlineShip.h"
#include "online_ship/OnlineUIController.h"

namespace game
{

namespace
{
bool InShop(engine::GameInstance& instance)
{
    return GameSettings::Of(instance).GameStatus == GameStatus::ShopInGame;
}

// Null while this client has no ship in the scene, so each button handler below tests the result
// before forwarding.
OnlineShip* LocalShip(const OnlineUIController& hud)
{
    engine::GameObject* o = hud.mainPlayer();
    return o ? o->GetComponent<OnlineShip>() : nullptr;
}
} // namespace

void OnlineUIController::TakeInput()
{
    InputManagerListener::Of(Instance()).SetCurrentInputListener(this);
}

// Hands the buttons to the local ship only while the HUD is still the listener, so a listener set
// by other code is not replaced. Without a local ship the HUD keeps the buttons.
void OnlineUIController::GiveInputBack()
{
    InputManagerListener& dispatch = InputManagerListener::Of(Instance());
    if (dispatch.CurrentInputListener() != static_cast<InputManagerListenerInterface*>(this))
        return;
    if (OnlineShip* ship = LocalShip(*this))
        dispatch.SetCurrentInputListener(ship);
}

bool OnlineUIController::IsAnyButtonActionAvailable()
{
    return !InputManagerListener::Of(Instance()).rebindInProgress;
}

void OnlineUIController::FireOneButtonUp()
{
    if (InShop(Instance()) && Shown(shipsPanel))
        SwitchToPreviousPage();
}

void OnlineUIController::FireTwoButtonUp()
{
    if (InShop(Instance()) && Shown(shipsPanel))
        SwitchToNextPage();
}

// Goes back one step. The confirm panel is tested first, so with both panels shown one press
// cancels the purchase and does not reach BackFromShop.
void OnlineUIController::PowerStackButtonUp()
{
    if (!InShop(Instance()))
        return;
    if (Shown(confirmPanel))
        CancelBuyShip();
    else if (Shown(shipsPanel))
        BackFromShop();
}

void OnlineUIController::OptionsButtonUp()
{
    PowerStackButtonUp();
}

void OnlineUIController::DisplayStack()
{
    if (GameSettings::Of(Instance()).GameStatus != GameStatus::InGame)
        return;
    if (auto* stack = GetComponent<BonusAndStackController>())
        stack->DisplayStack();
}

void OnlineUIController::ActivateBonus(int entityID)
{
    auto* stack = GetComponent<BonusAndStackController>();
    const std::shared_ptr<UpgradableShipDefinition> ship = GameConfigurationManager::Of(Instance()).CurrentShipInGame;
    if (!stack || !ship)
        return;
    // The item is taken before its effect is applied, so a failed take ends here and no bonus is
    // given for an item the ship does not hold.
    if (!ship->UseItemFromStorage(entityID))
        return; // nothing of it aboard: nothing applied
    stack->Bonus(entityID, *this);
    // Comes last so that the slots are rebuilt from the storage after the item has left it.
    stack->GetStackCases(*ship, *this);
}

void OnlineUIController::RepairShip()
{
    if (OnlineShip* ship = LocalShip(*this))
        ship->RepairButtonUp();
}

void OnlineUIController::Anchorage()
{
    if (OnlineShip* ship = LocalShip(*this))
        ship->StopButtonUp();
}

void OnlineUIController::GrosseBertha()
{
    // onMortar is empty until the mortar's code sets it, and calling an empty std::function
    // throws.
    if (onMortar)
        onMortar();
}

} // namespace game
