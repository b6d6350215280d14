#pragma once
// Widgets of the start-up and account screens (splash, login, disconnected, version obsolete),
// in one look: a canvas scaled from 1280x720, dark panels, gold focus, labelled text fields with
// placeholders and reveal toggles.
#include "engine/InputField.h"
#include "engine/Math.h"
#include "engine/TextAnchor.h"

#include <string>
#include <string_view>

namespace engine
{
class Button;
class GameObject;
class Scene;
class Text;
class Toggle;
} // namespace engine

namespace game::account_ui
{

// The canvas (tagged "Canvas") and the scene's event system reading the devices.
engine::GameObject& BuildCanvas(engine::Scene& scene, const std::string& name);
// A camera tagged "MainCamera" clearing to the sea colour.
engine::GameObject& BuildCamera(engine::Scene& scene);
std::string Tr(engine::Scene& scene, std::string_view key);

engine::GameObject& Box(engine::Scene& scene, const std::string& name, engine::GameObject& parent, engine::Vec2 anchor,
                        engine::Vec2 offset, engine::Vec2 size);
engine::GameObject& Stretched(engine::Scene& scene, const std::string& name, engine::GameObject& parent);
// A screen: a centred card of the given size with its title.
engine::GameObject& Screen(engine::Scene& scene, const std::string& name, engine::GameObject& parent,
                           engine::Vec2 cardSize, const std::string& title);
engine::Text& Label(engine::Scene& scene, const std::string& name, engine::GameObject& parent, engine::Vec2 anchor,
                    engine::Vec2 offset, engine::Vec2 size, const std::string& text, float fontSize = 22.0f,
                    engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter);
engine::Button& Button(engine::Scene& scene, const std::string& name, engine::GameObject& parent, engine::Vec2 anchor,
                       engine::Vec2 offset, engine::Vec2 size, const std::string& caption);
// "<parent>/<caseName>/InputField" with a caption above, a placeholder and, for a password, a
// reveal toggle named "Reveal" beside it.
engine::InputField& Field(engine::Scene& scene, const std::string& caseName, engine::GameObject& cases,
                          engine::Vec2 offset, const std::string& caption, const std::string& placeholder,
                          engine::InputContentType type, float width = 420.0f);
engine::Toggle& Toggle(engine::Scene& scene, const std::string& name, engine::GameObject& parent, engine::Vec2 anchor,
                       engine::Vec2 offset, const std::string& caption, float width = 300.0f);

} // namespace game::account_ui
