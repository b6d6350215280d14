#pragma once
// Writes the keyboard key of each command into the keyboard hints of a screen, so the hints
// follow the player's rebinds.
#include "core/TimedUpdateClass.h"
#include "engine/core/Handle.h"

#include <vector>

namespace engine
{
class GameObject;
}

namespace game
{

class KeyboardInputNames final : public TimedUpdateClass
{
public:
    void TimedUpdate(float globalDeltaTime) override;
    // Each hint named "<Command>KeyboardInput" gets the key of its command in its first text.
    void GetInputCommands();

    std::vector<engine::Handle<engine::GameObject>> keyboardInput;
};

} // namespace game
