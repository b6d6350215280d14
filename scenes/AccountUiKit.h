#pragma once
// What the start-up and account scenes share around their UI files: the canvas and event
// system, the camera, the gold focus of their widgets, and button wiring by name.
#include <functional>
#include <string>
#include <string_view>

namespace engine
{
class GameObject;
class Scene;
} // namespace engine

namespace game::account_ui
{

// The canvas (tagged "Canvas", scaled from 1280x720) and the scene's event system reading the
// devices.
engine::GameObject& BuildCanvas(engine::Scene& scene, const std::string& name);
// A camera tagged "MainCamera" clearing to the sea colour.
engine::GameObject& BuildCamera(engine::Scene& scene);
// Builds a UI file under the canvas; false (the loader has logged why) when it could not.
bool LoadUi(engine::Scene& scene, std::string_view file, engine::GameObject& canvas);
// Every selectable under root shows the keyboard or pad focus in gold.
void GoldFocus(engine::GameObject& root);
// Runs action when the button at path (from root) is clicked; a missing button is an error.
void OnClick(engine::GameObject& root, std::string_view path, std::function<void()> action);

// The main menu's header (name, avatar, level, experience, gold, ingots) in its "TopMenu" strip,
// with the component that keeps it up to date.
void BuildMenuHeader(engine::Scene& scene, engine::GameObject& menuCanvas);

} // namespace game::account_ui
