/*
 * Counts down while a connected, non-guest player has a login name, then posts a form describing
 * where that player is and runs the friend-list callback. The form is filled from the
 * configuration and the settings at the moment of sending, with "None" wherever the game status
 * gives nothing to report. The request status lives in a service of the game instance, so it is
 * shared rather than held by each component.
 */
#include "account/OnlineStatusOnBDD.h"

#include "core/GameConfigurationManager.h"
#include "core/GameSettings.h"
#include "engine/core/GameInstance.h"
#include "engine/core/Log.h"

namespace game
{
namespace
{
constexpr const char* LOG_HEADER = "[SaveData Upload Header]  ";
constexpr const char* NONE = "None";

const char* ModeName(OnlineMode mode)
{
    switch (mode)
    {
    case OnlineMode::FFA:
        return "FFA";
    case OnlineMode::GoldenRun:
        return "GoldenRun";
    case OnlineMode::TDM:
        return "TDM";
    }
    // Reached by a value outside the enumerators, so the form still gets a mode name.
    return "FFA";
}

struct PresenceState
{
    OnlineStatusOnBDD::OnlineStatusOnBDDStatus status = OnlineStatusOnBDD::OnlineStatusOnBDDStatus::standBy;
};
} // namespace

OnlineStatusOnBDD::OnlineStatusOnBDDStatus& OnlineStatusOnBDD::onlineStatusOnBDDStatus(engine::GameInstance& instance)
{
    return instance.Service<PresenceState>().status;
}

void OnlineStatusOnBDD::OnStart()
{
    Period = 4.0f;
    isPlayerConnected = false;
    isRunningInbackground = true;
}

void OnlineStatusOnBDD::OnUpdate(float dt)
{
    const GameConfigurationManager& config = GameConfigurationManager::Of(Instance());
    if (!isPlayerConnected || config.appUserType == GameConfigurationManager::AppUserType::Guest)
        return;
    const bool loggedIn = !config.appUserLoginName.empty();
    if (loggedIn)
    {
        // Dividing by Period stretches the wait: from 4, losing a quarter per second, the
        // countdown takes 16 s. It starts at 0, so the first eligible update reports at once.
        // Period must not be zero.
        currentDelay -= dt / Period;
        globalDeltaTime += dt;
    }
    if (currentDelay <= 0.0f && loggedIn)
    {
        TrySendOnlineStatus(true);
        if (refreshFriendList)
            refreshFriendList();
        currentDelay = Period;
        globalDeltaTime = 0.0f;
    }
}

// The guest, connection and login checks are made in OnUpdate and not repeated here, so a direct
// call sends whatever they would say.
void OnlineStatusOnBDD::TrySendOnlineStatus(bool status)
{
    engine::GameInstance& instance = Instance();
    const GameConfigurationManager& config = GameConfigurationManager::Of(instance);
    const GameSettings& settings = GameSettings::Of(instance);
    std::string region = NONE;
    std::string room = NONE;
    std::string mode = NONE;
    std::string map = NONE;
    std::string state = NONE;
    switch (settings.GameStatus)
    {
    case GameStatus::ShopInGame:
    case GameStatus::waitingForSpawn:
    case GameStatus::InGame:
        // An offline report, or an empty room name, leaves all five fields at "None", the region
        // included.
        if (status && !config.RoomName.empty())
        {
            region = config.RegionName;
            room = config.RoomName;
            mode = ModeName(settings.OnlineMode);
            map = config.GameMap;
            state = config.GameState;
        }
        break;
    case GameStatus::None:
        break;
    default:
        // In the remaining statuses there is no match to describe, so the region goes out alone,
        // in an offline report too.
        region = config.RegionName;
        break;
    }
    const Form form = {{"AccountEmail", config.appUserLoginName},
                       {"OnlineStatus", status ? "True" : "False"},
                       {"RegionName", region},
                       {"RoomName", room},
                       {"GameMode", mode},
                       {"GameMap", map},
                       {"GameState", state}};
    const std::string url = BuildRequestUrl(instance, LoginSuffix, "UpdateOnlineStatusOnBDD");
    engine::Log::Info("presence", LOG_HEADER + MaskRequestForLog(url, form));
    onlineStatusOnBDDStatus(instance) = OnlineStatusOnBDDStatus::WaitingForUpdateOnlineStatus;
    // The answer is not examined; the client keeps the transfer going on its own.
    (void)SendForm(instance, url, form);
}

} // namespace game
