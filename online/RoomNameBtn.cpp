/*
 * Makes a click on a room row join the room whose name the row shows, and puts up the lobby's
 * "Join" banner.
 */
#include "online/RoomNameBtn.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "net/Client.h"
#include "online/OnlineMenuManager.h"
#include "online/OnlineNames.h"

namespace game
{

void RoomNameBtn::OnStart()
{
    auto* button = GetObject().GetComponentInChildren<engine::Button>(true);
    if (!button)
        return;
    // The listener holds a handle and reads the name at click time, so a removed component is
    // skipped and a later rename is honoured.
    engine::Handle<RoomNameBtn> self(this);
    button->onClick.AddListener(
        [self]
        {
            if (RoomNameBtn* b = self.Get())
                if (engine::Text* name = b->RoomName.Get())
                    b->JoinRoomByName(name->text);
        });
}

void RoomNameBtn::JoinRoomByName(const std::string& roomName)
{
    if (net::Client* client = net::Client::Of(Instance()))
        (void)client->JoinRoom(roomName);
    if (engine::GameObject* manager = GetScene().Find(online::MENU_MANAGER))
        if (auto* menu = manager->GetComponent<OnlineMenuManager>())
            menu->LoadBanner("Join", roomName, false);
}

} // namespace game
