#pragma once
// The lists of the players in the match: one row per player (named by the player's user id), the
// local player's first and in green; rows go when their player leaves.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <string>

namespace engine
{
class GameObject;
}

namespace game
{

class ConnectedPlayer final : public engine::Component
{
public:
    static constexpr const char* OBJECT_NAME = "ConnectedPlayers";
    static constexpr int32_t VIEW_ID = 4;

    void OnCreate() override;

    void AddLocalPlayer(const std::string& userId);
    void UpdatePlayerInRoomList(const std::string& userId, const std::string& name);
    void RemovePlayerInRoomList(const std::string& userId);
    void RemovePlayerList(const std::string& userId);
    // A row's click: only noted.
    void KickPlayerINRoomList();

    std::string CurrentPlayer_PREFAB; // the row template's resource path
    engine::Handle<engine::GameObject> CurrentPlayers_GRID;
    engine::Handle<engine::GameObject> CurrentPlayers_RoomGrid;
    std::string userId;

private:
    engine::GameObject* Row(engine::GameObject* grid, const std::string& id, const std::string& text, bool local);
    void RemoveRows(engine::GameObject* grid, const std::string& id);
};

} // namespace game
