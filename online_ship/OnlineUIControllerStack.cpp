#include "core/BonusAndStackController.h"
#include "core/GameConfigurationManager.h"
#include "core/GameSettings.h"
#include "core/HealthController.h"
#include "core/UpgradableShipDefinition.h"
#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "online_ship/OnlineShip.h"
#include "online_ship/OnlineUIController.h"

// The HUD's item stack: the slots of the local ship's hold and what a used slot does.
namespace game
{
namespace
{

HealthController* LocalShipHealth(engine::Scene& scene)
{
    for (OnlineShip* ship : scene.FindObjectsOfType<OnlineShip>())
        if (ship->IsMine())
            return ship->GetComponent<HealthController>();
    return nullptr;
}

} // namespace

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
    auto& ship = GameConfigurationManager::Of(Instance()).CurrentShipInGame;
    if (!stack || !ship)
        return;
    // A slot tapped twice before the rebuild must not use an item the hold no longer has.
    if (!ship->UseItemFromStorage(entityID))
        return;
    if (HealthController* health = LocalShipHealth(GetScene()))
        stack->healthController = health;
    stack->Bonus(entityID, *this);
    stack->GetStackCases(*ship, *this);
}

} // namespace game
