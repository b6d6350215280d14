#pragma once
// Reports a logged-in player's presence to the backend every 16 s (online or not, and during a
// match where: region, room, mode, map, state), so friends see where the player is; after each
// report the top bar refreshes the friend list.
#include "core/DataBaseHttpCallController.h"

#include <functional>

namespace game
{

class OnlineStatusOnBDD final : public DataBaseHttpCallController
{
public:
    enum class OnlineStatusOnBDDStatus
    {
        standBy = 0,
        WaitingForUpdateOnlineStatus = 1
    };
    static constexpr const char* OBJECT_NAME = "ConnectionTester";

    // Kept by the game instance across scene loads.
    static OnlineStatusOnBDDStatus& onlineStatusOnBDDStatus(engine::GameInstance& instance);

    void OnStart() override;
    // dt: scaled seconds.
    void OnUpdate(float dt) override;

    // One report. The request belongs to no component, so an offline report sent just before a
    // scene change or quitting still leaves.
    void TrySendOnlineStatus(bool status);

    float Period = 4.0f;
    float currentDelay = 0.0f;
    float globalDeltaTime = 0.0f;
    bool isPlayerConnected = false;
    // Set by the top bar: the friend-list refresh that follows each report.
    std::function<void()> refreshFriendList;
};

} // namespace game
