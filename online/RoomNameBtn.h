#pragma once
// On a row of the room list: a click joins the room the row names.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <string>

namespace engine
{
class Text;
}

namespace game
{

class RoomNameBtn final : public engine::Component
{
public:
    // Adds the click handler to the row's button.
    void OnStart() override;

    // Asks the service to join the room and shows the "Join" banner of the lobby.
    void JoinRoomByName(const std::string& roomName);

    engine::Handle<engine::Text> RoomName;
};

} // namespace game
