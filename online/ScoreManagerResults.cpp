// The match results of this game's own player: the wear of the match, the upload to the backend,
// the end panel's figures, the ship's condition after the match and friend requests.
#include "core/GameConfigurationManager.h"
#include "core/GameSettings.h"
#include "core/SaveData.h"
#include "core/SaveDataManager.h"
#include "core/UpgradableShipDefinition.h"
#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/http/HttpRequest.h"
#include "engine/ui/Text.h"
#include "menu/EndGameController.h"
#include "net/Client.h"
#include "net/NetworkView.h"
#include "online/ScoreManager.h"
#include "online_ship/OnlineUIController.h"

namespace game
{
namespace
{

constexpr const char* TAG = "score";
constexpr const char* UPLOAD_HEADER = "[SaveData Upload Header]  ";

// A mode outside the listed ones falls through to "FFA", so the upload has a category in every
// case.
const char* CategoryOf(OnlineMode mode)
{
    switch (mode)
    {
    case OnlineMode::GoldenRun:
        return "GoldenRun";
    case OnlineMode::TDM:
        return "TDM";
    case OnlineMode::FFA:
        break;
    }
    return "FFA";
}

// Both parts are needed: the requests below identify the account by appUserLoginName, so a login
// without a name could not be assigned to anyone.
bool LoggedIn(const GameConfigurationManager& config)
{
    return config.appUserType == GameConfigurationManager::AppUserType::Login && !config.appUserLoginName.empty();
}

// A null panel is accepted, so OnUpdateEndGameStats can call it even when the scene has no end
// panel.
void SetPanelText(engine::GameObject* panel, const char* path, const std::string& text)
{
    if (!panel)
        return;
    if (engine::GameObject* o = panel->FindChild(path))
        if (auto* t = o->GetComponent<engine::Text>())
            t->text = text;
}

// Looks the panel up through the HUD on each call instead of keeping a pointer, and gives null as
// soon as one step is missing. Callers must test the result.
EndGameController* EndPanelOf(const engine::Scene& scene)
{
    engine::GameObject* hudObject = scene.Find(OnlineUIController::OBJECT_NAME);
    auto* hud = hudObject ? hudObject->GetComponent<OnlineUIController>() : nullptr;
    engine::GameObject* panel = hud ? hud->EndGamePanel.Get() : nullptr;
    return panel ? panel->GetComponent<EndGameController>() : nullptr;
}

} // namespace

// The status lives in a service of the game instance, not in this object, and starts as standBy.
// Holder is local to this function, so the status can be reached only through the reference
// returned here.
ScoreManager::ScoreManagerStatus& ScoreManager::scoreManagerStatus(engine::GameInstance& instance)
{
    struct Holder
    {
        ScoreManagerStatus status = ScoreManagerStatus::standBy;
    };
    return instance.Service<Holder>().status;
}

void ScoreManager::RegisterResultsCalls(net::NetworkView& view)
{
    view.On<std::string, std::string, int, int, int, int, int, int, int, int, int, int, int>(
        "UpdateEndGameStats",
        [this](const net::RpcInfo& info, std::string id, std::string nick, int timePassed, int kills, int deaths,
               int gold, int health, int armor, int multiplier, int goldGain, int team, int ping, int xp)
        {
            // Only the master's word ends the match; the same call from another sender is ignored.
            // The list fixes the indexes OnUpdateEndGameStats reads: 6 is the multiplier, 7 the
            // gold gain and 10 the experience.
            if (info.sender.isMaster)
                OnUpdateEndGameStats(
                    id, nick, {timePassed, kills, deaths, gold, health, armor, multiplier, goldGain, team, ping, xp});
        },
        this);
}

void ScoreManager::OnUpdateEndGameStats(const std::string& networkID, const std::string& nickName,
                                        const std::vector<int>& f)
{
    engine::GameInstance& g = Instance();
    const net::Client* client = net::Client::Of(g);
    GameConfigurationManager& config = GameConfigurationManager::Of(g);
    // The call names one player, and other clients drop it here. A guest leaves here as well, with
    // no upload, no wear and no end figures set by this method.
    if (!client || networkID != client->LocalPlayer().userId || !LoggedIn(config))
        return;
    // One upload and one wear a match, however often the end is announced.
    if (resultsSent)
        return;
    resultsSent = true;
    const int timePassed = f[0], kills = f[1], deaths = f[2], multiplier = f[6], goldGain = f[7], xp = f[10];
    const int entity = config.CurrentShip ? config.CurrentShip->EntityID() : 0;
    if (auto owned = config.GetOwnedShipDefinitionById(entity))
    {
        // The wear is taken off the owned definition and then copied, not subtracted a second
        // time. With a condition of 80 and a penalty of 5, both objects end at 75.
        // UpdateCurrentShipConditionOfUse reads CurrentShip, so without the copy it would send the
        // old 80.
        owned->SetConditionOfUse(owned->ConditionOfUse() - config.ConditionOfUsePenalityForABattle);
        // The chosen ship is the one uploaded after the match: it carries the wear too.
        if (config.CurrentShip && config.CurrentShip != owned)
            config.CurrentShip->SetConditionOfUse(owned->ConditionOfUse());
    }
    // Figures this method doesn't receive go as "0". The entity is 0 when no ship is chosen.
    Form form = {{"AccountPlayerName", nickName},
                 {"data_TimePassed", std::to_string(timePassed)},
                 {"data_KillPirates", std::to_string(kills)},
                 {"data_KillMerchants", "0"},
                 {"data_KillGuards", "0"},
                 {"data_Deaths", std::to_string(deaths)},
                 {"data_Cannons", "0"},
                 {"data_Hits", "0"},
                 {"data_HitMiss", "0"},
                 {"data_BuildingShooted", "0"},
                 {"data_CasualtiesKilled", "0"},
                 {"data_Multiplier", std::to_string(multiplier)},
                 {"data_GoldInLair", "0"},
                 {"data_GoldInOneRun", "0"},
                 {"data_ExperienceGain", std::to_string(xp)},
                 {"data_GoldGain", std::to_string(goldGain)},
                 {"data_EntityID", std::to_string(entity)},
                 {"data_SaveGameCategory", CategoryOf(GameSettings::Of(g).OnlineMode)}};
    const std::string url =
        BuildRequestUrl(g, ControllerSuffix, "UpdateProfilData", {{"AccountEmail", config.appUserLoginName}});
    // These three are set before the upload starts, because PollResultsAnswer acts on them. A
    // requestReponseTreated left true by an earlier request would be taken for the answer to this
    // one.
    scoreManagerStatus(g) = ScoreManagerStatus::waitingForUpdateOnlineStatusResponse;
    requestReponseTreated = false;
    requestTime = 0.0f;
    // The log line must come before the upload, which moves the form away and leaves nothing
    // dependable to log.
    engine::Log::Info(TAG, UPLOAD_HEADER + MaskRequestForLog(url, form));
    StartRoutine(Upload(url, std::move(form)));

    // The figures are kept in the members even if there is no end panel to show them. They are
    // shown without waiting for the backend, whose answer only leads to ResultsConfirmed later.
    endGoldGain = goldGain;
    endExperienceGain = xp;
    const SaveData& save = SaveDataManager::Of(g).LoadDatas();
    EndGameController* end = EndPanelOf(GetScene());
    if (end)
    {
        end->SetGoldGain(goldGain);
        end->SetExperienceGain(xp);
    }
    engine::GameObject* panel = end ? &end->GetObject() : nullptr;
    SetPanelText(panel, "EndXPPanel/Grid/PirateName", save.data_CaptName.value_or(""));
    SetPanelText(panel, "EndXPPanel/Grid/XP/Slider/LevelBackground/Text", std::to_string(save.data_PlayerLvl));
}

// Does nothing unless an upload is waiting. While it waits, each call advances the time-out and
// refreshTimer, and the answer is read once requestReponseTreated is true.
void ScoreManager::PollResultsAnswer(float unscaledDt)
{
    ScoreManagerStatus& status = scoreManagerStatus(Instance());
    if (status == ScoreManagerStatus::standBy)
        return;
    (void)ApplyRequestTimeOut(unscaledDt, !requestReponseTreated);
    refreshTimer += unscaledDt;
    if (!requestReponseTreated)
        return;
    TranslateInformation();
    requestReponseTreated = false;
    engine::Log::Info(TAG, "informationRequest  : " + informationRequest);
    // Only a successful answer confirms the results on the panel. Success or not, the status then
    // returns to standBy, so a failed upload is not sent again from here.
    if (statusRequest)
    {
        Timer = -1;
        if (EndGameController* end = EndPanelOf(GetScene()))
            end->ResultsConfirmed();
    }
    // The answer is handled: the next answer of another request is not the results' one.
    status = ScoreManagerStatus::standBy;
}

// Sends the condition CurrentShip has at this moment, so it has to run after OnUpdateEndGameStats
// for the match's wear to be included.
void ScoreManager::UpdateCurrentShipConditionOfUse()
{
    engine::GameInstance& g = Instance();
    const GameConfigurationManager& config = GameConfigurationManager::Of(g);
    // A guest has no ship on the backend; a match without an end changed no condition either.
    if (!LoggedIn(config) || !config.CurrentShip || conditionSent)
        return;
    // Set before sending, and the result of SendForm is dropped, so a request that fails is not
    // repeated by a later call on this object.
    conditionSent = true;
    Form form = {{"EntityID", std::to_string(config.CurrentShip->EntityID())},
                 {"ConditionOfUse", std::to_string(config.CurrentShip->ConditionOfUse())}};
    const std::string url = BuildRequestUrl(g, ShopTransactionSuffix, "UpdateCurrentShipConditionOfUse",
                                            {{"AccountEmail", config.appUserLoginName}});
    engine::Log::Info(TAG, UPLOAD_HEADER + MaskRequestForLog(url, form));
    // Sent on its own: the match scene may be gone before the answer comes.
    (void)SendForm(g, url, std::move(form));
}

// Guests and empty names are turned away without a message. No flag limits it, so each call with a
// name sends another request. The account goes in the form here, not in the URL as in the other
// two requests.
void ScoreManager::SendFriendRequest(const std::string& NickName)
{
    engine::GameInstance& g = Instance();
    const GameConfigurationManager& config = GameConfigurationManager::Of(g);
    if (!LoggedIn(config) || NickName.empty())
        return;
    Form form = {{"AccountEmail", config.appUserLoginName}, {"NickName", NickName}};
    const std::string url = BuildRequestUrl(g, ControllerSuffix, "FriendRequest");
    engine::Log::Info(TAG, UPLOAD_HEADER + MaskRequestForLog(url, form));
    (void)SendForm(g, url, std::move(form));
}

} // namespace game
