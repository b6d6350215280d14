#pragma once
// The lobby's room list: one row per listed room under the grid, rebuilt whole on each list the
// service reports (name, mode and limit, map, players), a closed room's row not clickable.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "net/ClientListener.h"
#include "net/RoomTypes.h"

#include <string>
#include <vector>

namespace engine
{
class GameObject;
}

namespace game
{

class RoomListing final : public engine::Component, public net::ClientListener
{
public:
    // Called by the lobby manager with every list the service reports.
    void OnRoomListUpdate(const std::vector<net::RoomInfo>& rooms) override;
    void AddRoom(const net::RoomInfo& room);
    void DeleteRoom(const net::RoomInfo& room);

    // The "GameMode" text of a row: the mode and its limit, or "-------" for a room without one.
    std::string ModeText(const net::RoomInfo& room) const;
    // The "ChosenMap" text; empty for a room without "map".
    std::string MapText(const net::RoomInfo& room) const;

    engine::Handle<engine::GameObject> Grid;
    std::string RoomNamePrefab; // the row template's resource path

private:
    engine::GameObject* NewRow(const net::RoomInfo& room);
};

} // namespace game
