#pragma once
// A small keyboard controls page as the main menu holds it: a "Canvas" object with the device
// tracker, the "ControlsMenu" page with its rows under "Keyboard/Scroll View/Viewport/Content",
// the "SameInput" swap panel and the "press a key" bubble template.
#include "engine/core/Handle.h"

#include <functional>
#include <string>
#include <vector>

namespace engine
{
class Button;
class GameObject;
class Scene;
class Text;
} // namespace engine

namespace game
{
class CheckControllerType;
class ControlsManager;
class ControlsMenu;
} // namespace game

namespace testing_support
{

// Binding ids of the built-in controls.
inline constexpr const char* RIGHT_FIRE_KEY_ID = "5e49f28e-23f3-4dba-94a6-1da112a1c69b";
inline constexpr const char* RIGHT_FIRE_PAD_ID = "b272357b-0ebc-49e9-8589-a598cc78bbb9";
inline constexpr const char* LEFT_FIRE_KEY_ID = "1e841f31-96ed-4c40-8f93-5454a55e632c";
inline constexpr const char* RELOAD_KEY_ID = "7ede13a2-1030-4bf1-8410-05906bdbeef8";
inline constexpr const char* OPTIONS_KEY_ID = "96b05680-b595-4223-b320-277f063adf0b";
inline constexpr const char* SCORE_KEY_ID = "d08bd047-d455-4fae-b721-f08e7acbbdf4";
inline constexpr const char* BUBBLE_TEMPLATE = "UI/ListeningBubble";

struct RowDef
{
    std::string name;    // object name of the row (its button)
    std::string command; // the row's label
    std::string bindingId;
};

struct ControlsPage
{
    engine::Handle<engine::GameObject> canvas;
    engine::Handle<game::CheckControllerType> tracker;
    engine::Handle<game::ControlsMenu> menu;
    engine::Handle<engine::GameObject> categories;
    engine::Handle<engine::GameObject> confirm;
    engine::Handle<engine::Button> confirmButton;
    engine::Handle<engine::Button> cancelButton;
    std::vector<engine::Handle<game::ControlsManager>> rows;
    std::vector<engine::Handle<engine::Button>> buttons;
};

// Fire right (E), fire left (Q), repair (R), pause (Escape) and score (Tab).
std::vector<RowDef> DefaultRows();
// Builds the page in the scene (in one batch) and registers the bubble template.
// onCanvas runs on the "Canvas" object before the page wires itself (to add the menu there).
ControlsPage BuildControlsPage(engine::Scene& scene, const std::vector<RowDef>& rows = DefaultRows(),
                               const std::function<void(engine::GameObject&)>& onCanvas = {});

} // namespace testing_support
