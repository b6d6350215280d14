#pragma once
// A row of the match score board (named by its player's user id), which also serves as the data
// of a networked gold drop: who dropped it, its value and whether a ship has touched it.
#include "engine/Component.h"
#include "engine/Math.h"

#include <string>

namespace game
{

class DisplayStats final : public engine::Component
{
public:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate(float dt) override;

    // Writes the row's values into its texts.
    void DisplayStatsOnPanel();
    // The colour of a ping text with the row's bands.
    static engine::Color PingColor(int ping, int pingMin = 50, int pingMax = 200);

    std::string netWorkId;
    int ping = 0;
    bool IsLocked = false;
    bool IsFriendRequested = false;
    std::string NickName;
    int KillsNumber = 0;
    int DeathsNumber = 0;
    int Gold = 0;
    int health = 0;
    int armor = 0;
    int TeamNumber = 0;
    int pingMin = 50;
    int pingMax = 200;
    int timer = 0;
};

} // namespace game
