/*
 * Uploads the item counts of the player's owned ship and follows the request until it is answered.
 * TryUpdateShipOnDataBase builds the form, marks the shared status as waiting and starts the
 * upload routine. OnUpdate then applies the time-out each frame and, once an answer is flagged,
 * handles it and returns the status to standBy.
 */
#include "core/OnlineShipBddRequest.h"

#include "core/GameConfigurationManager.h"
#include "core/UpgradableShipDefinition.h"
#include "engine/core/GameInstance.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <string>

namespace game
{
namespace
{

constexpr const char* LOG_TAG = "backend";
constexpr const char* UPLOAD_HEADER = "[SaveData Upload Header]  ";

// Held as a service of the game instance, so the status is shared by every component of that
// instance. Both accessors return a reference, through which callers also write it.
struct UploadState
{
    OnlineShipBddRequest::OnlineShipBddRequestStatus status = OnlineShipBddRequest::OnlineShipBddRequestStatus::standBy;
};

} // namespace

OnlineShipBddRequest::OnlineShipBddRequestStatus& OnlineShipBddRequest::onlineShipBddRequestStatus()
{
    return engine::CurrentInstance().Service<UploadState>().status;
}

OnlineShipBddRequest::OnlineShipBddRequestStatus&
OnlineShipBddRequest::onlineShipBddRequestStatusOf(engine::GameInstance& instance)
{
    return instance.Service<UploadState>().status;
}

void OnlineShipBddRequest::TryUpdateShipOnDataBase()
{
    engine::GameInstance& instance = Instance();
    GameConfigurationManager& config = GameConfigurationManager::Of(instance);
    const std::shared_ptr<UpgradableShipDefinition> ship = config.CurrentShipInGame;
    // A hired ship's hold belongs to the match, not to the player's fleet.
    if (!ship || ship->StoreType() != UpgradableShipDefinition::StoreShipType::Owned)
        return;

    // Each k adds a weapon pair and a power pair of item id and count: k = 1 sends ids 100101101
    // and 100101201, k = 6 ends at 100101106 and 100101206.
    std::string text = "EntityID=" + std::to_string(ship->entityID);
    for (int k = 1; k <= ITEM_KINDS; ++k)
    {
        const std::string n = std::to_string(k);
        text += "&WeaponItem" + n + "=" + std::to_string(WEAPON_ID_BASE + k);
        text += "&Weaponvalue" + n + "=" + std::to_string(ship->GetItemNumberById(WEAPON_ID_BASE + k));
        text += "&PowerItem" + n + "=" + std::to_string(POWER_ID_BASE + k);
        text += "&Powervalue" + n + "=" + std::to_string(ship->GetItemNumberById(POWER_ID_BASE + k));
    }
    Form form = BuildForm(text);
    // Set before the routine starts, so OnUpdate treats the request as in flight from the outset.
    onlineShipBddRequestStatusOf(instance) = OnlineShipBddRequestStatus::waitingUpdateShipResponse;

    const std::string url = BuildRequestUrl(instance, ShopTransactionSuffix, UPDATE_SHIP_ITEMS,
                                            {{"AccountEmail", config.appUserLoginName}});
    // The line shows the counts; the e-mail in the URL is masked.
    engine::Log::Info(LOG_TAG, std::string(UPLOAD_HEADER) + MaskRequestForLog(url) + "&" + text);
    StartRoutine(Upload(url, std::move(form)));
}

void OnlineShipBddRequest::OnUpdate(float)
{
    engine::GameInstance& instance = Instance();
    OnlineShipBddRequestStatus& status = onlineShipBddRequestStatusOf(instance);
    const float dt = GetTime().unscaledDeltaTime;
    // Unscaled time keeps the time-out running at real speed when the game is slowed or paused,
    // while refreshTimer below follows game time.
    ApplyRequestTimeOut(dt, status != OnlineShipBddRequestStatus::standBy);
    refreshTimer += GetTime().deltaTime;
    if (!requestReponseTreated)
        return;
    TranslateInformation();
    // Cleared so that one answer is handled in one frame only; later frames return early until the
    // flag is raised again.
    requestReponseTreated = false;
    if (status == OnlineShipBddRequestStatus::waitingUpdateShipResponse)
    {
        engine::Log::Info(LOG_TAG, std::string("statusRequest  : ") + (statusRequest ? "True" : "False"));
        engine::Log::Info(LOG_TAG, "informationRequest  : " + informationRequest);
        engine::Log::Info(LOG_TAG, "IntegerValue  : " + std::to_string(IntegerValue));
    }
    else
    {
        // Reached when an answer is flagged while no ship update is being waited for.
        Timer = -1;
        engine::Log::Info(LOG_TAG, "informationRequest  : " + informationRequest);
    }
    // status refers to the instance's shared state, so this ends the wait for everyone reading it.
    // It comes last because the branch above still needs the old value.
    status = OnlineShipBddRequestStatus::standBy;
}

} // namespace game
