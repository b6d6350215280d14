// The respawn ship shop of the match HUD: rent ships paid with match gold (the master's scoring
// takes the price) and the player's own fleet, by hull size.
#include "core/GameConfigurationManager.h"
#include "core/GameGenericMethods.h"
#include "core/GameSettings.h"
#include "core/UpgradableShipDefinition.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "net/Client.h"
#include "net/NetworkView.h"
#include "online_ship/OnlineShip.h"
#include "online_ship/OnlineUIController.h"

#include <algorithm>

namespace game
{

namespace
{
constexpr const char* SCORE_MANAGER = "ScoreManager";
constexpr int EVENT_BUY_SHIP = 21;
constexpr const char* CATEGORIES[] = {"Small", "Medium", "Large"};
} // namespace

int OnlineUIController::RentPrice(const UpgradableShipDefinition& ship)
{
    return ship.lockedInCurrentGame && ship.goldCost > 0 &&
                   ship.StoreType() != UpgradableShipDefinition::StoreShipType::Owned
               ? ship.goldCost
               : 0;
}

void OnlineUIController::DisplayShopType(const std::string& shopType)
{
    GameSettings::Of(GetScene().Instance()).GameStatus = GameStatus::ShopInGame;
    for (const auto* o :
         {&confirmPanel, &gamePanel, &shopBtn, &ownedShopBtn, &spawnPanel, &VictoryRoadPanel, &buyBtn, &killsList})
        Show(*o, false);
    Show(shipsPanel, true);
    storeType = shopType == "Owned" ? "Owned" : "Rent";
    SetText(goldDisplayText, storeType == "Rent" ? std::to_string(SpendableGold()) : std::string());
    SwitchToCategory(2);
}

void OnlineUIController::DisplayShopForReSpawn()
{
    Show(reSpawnBtn, true);
    DisplayShopType("Rent");
}

void OnlineUIController::SwitchToCategory(int number)
{
    if (number < 1 || number > CurrentCategoryMaxIndex)
        return;
    CurrentCategoryIndex = number;
    SetBoatList(CATEGORIES[number - 1]);
}

void OnlineUIController::SwitchToPreviousPage()
{
    SwitchToCategory(CurrentCategoryIndex <= 1 ? CurrentCategoryMaxIndex : CurrentCategoryIndex - 1);
}

void OnlineUIController::SwitchToNextPage()
{
    SwitchToCategory(CurrentCategoryIndex >= CurrentCategoryMaxIndex ? 1 : CurrentCategoryIndex + 1);
}

void OnlineUIController::SetBoatList(const std::string& categoryName)
{
    const GameConfigurationManager& config = GameConfigurationManager::Of(GetScene().Instance());
    category = categoryName;
    const bool rent = storeType == "Rent";
    if (categoryName == "Small")
        shipList = rent ? config.RetrieveSloopRentIngameShipDefinition() : config.RetrieveSloopInGameShipDefinition();
    else if (categoryName == "Medium")
        shipList =
            rent ? config.RetrieveCorvetteRentIngameShipDefinition() : config.RetrieveCorvetteInGameShipDefinition();
    else
        shipList =
            rent ? config.RetrieveGalleonRentIngameShipDefinition() : config.RetrieveGalleonInGameShipDefinition();
    std::erase_if(shipList, [](const auto& s) { return !s || s->tierNumber <= 0; });
    shipSelected = false;
    // The ship in use is shown when it is in the list, else the first one.
    std::shared_ptr<UpgradableShipDefinition> shown = shipList.empty() ? nullptr : shipList.front();
    if (config.CurrentShipInGame)
        for (const auto& s : shipList)
            if (s->EntityID() == config.CurrentShipInGame->EntityID())
                shown = s;
    DisplayShipInformation(shown);
    listReady = true;
}

void OnlineUIController::StepShip(int delta)
{
    if (shipList.empty())
        return;
    const auto at = std::find(shipList.begin(), shipList.end(), displayedShip);
    const int n = static_cast<int>(shipList.size());
    const int i = at == shipList.end() ? 0 : static_cast<int>(at - shipList.begin());
    DisplayShipInformation(shipList[static_cast<std::size_t>(((i + delta) % n + n) % n)]);
}

void OnlineUIController::DisplayShipInformation(std::shared_ptr<UpgradableShipDefinition> definition)
{
    displayedShip = std::move(definition);
    shipReady = false;
    if (!displayedShip)
    {
        SetText(shipInfoText, "-");
        Show(buyBtn, false);
        return;
    }
    const bool rent = storeType == "Rent";
    shipReady = rent ? SpendableGold() >= RentPrice(*displayedShip) : displayedShip->ConditionOfUse() > 0;
    Show(buyBtn, true);
    if (engine::GameObject* b = buyBtn.Get())
        if (auto* button = b->GetComponent<engine::Button>())
            button->SetInteractable(shipReady);
    const std::string value = rent ? std::to_string(RentPrice(*displayedShip)) + " gold"
                                   : std::to_string(displayedShip->ConditionOfUse()) + "%";
    SetText(shipInfoText, category + " - " + displayedShip->EntityName() + " - " + value);
}

void OnlineUIController::SendRent(int entityId)
{
    engine::GameObject* manager = GetScene().Find(SCORE_MANAGER);
    auto* view = manager ? manager->GetComponent<net::NetworkView>() : nullptr;
    const engine::GameObject* shipObject = mainPlayer();
    const OnlineShip* ship = shipObject ? shipObject->GetComponent<OnlineShip>() : nullptr;
    const net::Client* client = net::Client::Of(GetScene().Instance());
    const std::string id = ship ? ship->NetWorkId() : client ? client->LocalPlayer().userId : std::string();
    if (view && !id.empty())
        view->Rpc("CallEvent", net::Target::MasterClient, id, EVENT_BUY_SHIP, id, entityId);
}

void OnlineUIController::ConfirmBuyShip()
{
    shipSelected = false;
    listReady = false;
    GameConfigurationManager& config = GameConfigurationManager::Of(GetScene().Instance());
    if (!displayedShip || !shipReady)
        return;
    if (RentPrice(*displayedShip) > 0)
    {
        if (SpendableGold() < displayedShip->goldCost)
            return; // not enough gold: no ship is chosen
        // Paid once: the ship stays free for the rest of the match on this client.
        displayedShip->lockedInCurrentGame = false;
        SendRent(displayedShip->EntityID());
    }
    config.CurrentShipInGame = displayedShip;
    CloseShopPanels();
}

void OnlineUIController::CloseShopPanels()
{
    Show(shipsPanel, false);
    Show(confirmPanel, false);
    Show(killsList, true);
    const float left = respawnTimeLeft ? respawnTimeLeft() : 0.0f;
    if (left <= 0.0f)
    {
        GameSettings::Of(GetScene().Instance()).GameStatus = GameStatus::waitingForSpawn;
        Show(shopBtn, true);
        Show(ownedShopBtn, true);
        Show(spawnPanel, true);
        if (engine::GameObject* b = shopBtn.Get())
            GameGenericMethods::SelectGameObject(b);
        return;
    }
    Show(shopBtn, false);
    Show(ownedShopBtn, false);
    Show(gamePanel, false);
    GameSettings::Of(GetScene().Instance()).GameStatus = GameStatus::waitingForSpawn;
    if (onCountdownResumed)
        onCountdownResumed();
}

void OnlineUIController::CancelBuyShip()
{
    Show(confirmPanel, false);
    Show(shipsPanel, true);
    DisplayShipInformation(shipList.empty() ? nullptr : shipList.front());
}

void OnlineUIController::BackFromShop()
{
    shipSelected = false;
    listReady = false;
    shipList.clear();
    CloseShopPanels();
    Show(VictoryRoadPanel, true);
    if (engine::GameObject* b = ownedShopBtn.Get())
        GameGenericMethods::SelectGameObject(b);
}

} // namespace game
