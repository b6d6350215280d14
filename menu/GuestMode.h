#pragma once
// Locks the main-menu buttons that need an account and, for a guest, explains them in a bubble
// while the pointer is over one.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <string>
#include <vector>

namespace engine
{
class Button;
class GameObject;
} // namespace engine

namespace game
{

class GuestMode final : public engine::Component
{
public:
    static constexpr const char* NEED_ACCOUNT_KEY = "Menu.NeedAccount";
    static constexpr float HORIZONTAL_OFFSET = 250.0f; // canvas units to the right
    static constexpr float VERTICAL_OFFSET = 100.0f;   // canvas units below
    static constexpr float VERTICAL_WIDTH = 325.0f;
    static constexpr float VERTICAL_HEIGHT = 120.0f;

    // Each locked button: not usable, drawn with its disabled sprite, its button switched off.
    void DeactivateButtons();
    // Guests only; the pointer-enter bindings of the locked buttons call these.
    void ExplicationTextHorizontal(engine::GameObject* objectSelected);
    void ExplicationTextVertical(engine::GameObject* objectSelected);
    void RemoveExplicationText(engine::GameObject* objectSelected);

    std::vector<engine::Handle<engine::Button>> mainMenuButtons;
    std::string infoGameMode; // template path of the bubble
    engine::Handle<engine::GameObject> bulle;

private:
    engine::GameObject* ShowBubble(engine::GameObject& anchor, float dx, float dy);
};

} // namespace game
