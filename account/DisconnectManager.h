#pragma once
// The "Disconnected" scene: restart from the splash, play offline as a guest, or quit.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine
{
class GameObject;
}

namespace game
{

class DisconnectManager final : public engine::Component
{
public:
    static constexpr const char* RESTART_BUTTON = "RestartButton"; // under "DisconnectedPanel"

    void OnStart() override;

    void Restart();
    void StartOffLineMod();
    void Quit();

    engine::Handle<engine::GameObject> btn_Main;
};

} // namespace game
