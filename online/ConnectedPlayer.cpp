/*
 * Keeps player rows in two grids, CurrentPlayers_GRID and CurrentPlayers_RoomGrid. There is no
 * separate record of them: a row's object name is the player's id, and RemoveRows finds it by
 * that. The local player is put in both grids; others reach the first through the UpdatePlayerList
 * call and the second through UpdatePlayerInRoomList. The grids are also cleared separately, so a
 * leaving player needs both RemovePlayerList and RemovePlayerInRoomList.
 */
#include "online/ConnectedPlayer.h"

#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/services/Resources.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "net/Client.h"
#include "net/NetworkView.h"
#include "online/ChatManager.h"

namespace game
{

void ConnectedPlayer::OnCreate()
{
    auto* view = GetComponent<net::NetworkView>();
    if (!view)
        return;
    // The call's second string is ignored; the name shown comes from the sender's player data.
    view->On<std::string, std::string>(
        "UpdatePlayerList",
        [this](const net::RpcInfo& info, std::string id, std::string)
        {
            // A player announces itself, under its own service name.
            if (id == info.sender.userId)
                Row(CurrentPlayers_GRID.Get(), id, ChatManager::Clean(info.sender.nickName), false);
        },
        this);
}

engine::GameObject* ConnectedPlayer::Row(engine::GameObject* grid, const std::string& id, const std::string& text,
                                         bool local)
{
    if (!grid || CurrentPlayer_PREFAB.empty() || !Instance().GetResources().HasTemplate(CurrentPlayer_PREFAB))
        return nullptr;
    // Removing first makes a repeated announcement replace the row instead of adding a second one.
    // It comes after the template check, so a missing template leaves the old row in place.
    RemoveRows(grid, id);
    engine::GameObject* row = GetScene().Instantiate(CurrentPlayer_PREFAB, {}, 0.0f, grid);
    if (!row)
        return nullptr;
    row->SetName(id);
    if (auto* t = row->GetComponentInChildren<engine::Text>(true))
    {
        t->text = text;
        if (local)
            t->color = {0.0f, 1.0f, 0.0f, 1.0f};
    }
    return row;
}

void ConnectedPlayer::AddLocalPlayer(const std::string& id)
{
    const net::Client* client = net::Client::Of(Instance());
    const std::string text = "YOU: " + (client ? client->LocalPlayer().nickName : std::string());
    Row(CurrentPlayers_GRID.Get(), id, text, true);
    if (engine::GameObject* row = Row(CurrentPlayers_RoomGrid.Get(), id, text, true))
        if (auto* rect = row->GetComponent<engine::RectTransform>())
            rect->sizeDelta = {800.0f, 60.0f};
}

void ConnectedPlayer::UpdatePlayerInRoomList(const std::string& id, const std::string& name)
{
    // Overwritten by each call; KickPlayerINRoomList logs whatever was stored last.
    userId = id;
    if (engine::GameObject* row = Row(CurrentPlayers_RoomGrid.Get(), id, name, false))
        if (auto* rect = row->GetComponent<engine::RectTransform>())
            rect->sizeDelta = {800.0f, 60.0f};
}

void ConnectedPlayer::RemoveRows(engine::GameObject* grid, const std::string& id)
{
    if (!grid)
        return;
    // The IsDestroyed test keeps a row that is already destroyed but still among the children from
    // being destroyed twice.
    for (engine::GameObject* row : grid->Children())
        if (!row->IsDestroyed() && row->Name() == id)
            GetScene().Destroy(*row);
}

void ConnectedPlayer::RemovePlayerInRoomList(const std::string& id)
{
    RemoveRows(CurrentPlayers_RoomGrid.Get(), id);
}

void ConnectedPlayer::RemovePlayerList(const std::string& id)
{
    // For the id "ab" this destroys the objects named PlayerCanvas_ab and grid_ab wherever they
    // are in the scene, before the row itself.
    for (const std::string& name : {"PlayerCanvas_" + id, "grid_" + id})
        for (engine::GameObject* o : GetScene().FindAllNamed(name, true))
            if (!o->IsDestroyed())
                GetScene().Destroy(*o);
    RemoveRows(CurrentPlayers_GRID.Get(), id);
}

void ConnectedPlayer::KickPlayerINRoomList()
{
    engine::Log::Info("match", "KickPlayerINRoomList   " + userId);
}

} // namespace game
