#pragma once
// The widgets the online scenes are built from: boxes, labels, buttons, panels, sliders, toggles
// and text fields in one look, and a canvas that keeps a landscape layout whole on a portrait screen.
#include "engine/core/Math.h"
#include "engine/ui/TextAnchor.h"

#include <functional>
#include <string>
#include <string_view>

namespace engine
{
class Button;
class GameObject;
class InputField;
class Scene;
class Slider;
class Text;
class Toggle;
} // namespace engine

namespace game::online_ui
{

inline constexpr engine::Color INK{0.94f, 0.92f, 0.86f, 1.0f};
inline constexpr engine::Color GOLD{0.98f, 0.80f, 0.30f, 1.0f};
inline constexpr engine::Color PANEL{0.05f, 0.09f, 0.16f, 0.86f};
inline constexpr engine::Color BUTTON{0.16f, 0.30f, 0.46f, 1.0f};

std::string Tr(engine::Scene& scene, std::string_view key);
// A root canvas tagged "Canvas" with an event system, scaled from 1280 x 720.
engine::GameObject& Canvas(engine::Scene& scene, const std::string& name);
engine::GameObject& Box(engine::Scene& scene, const std::string& name, engine::GameObject& parent, engine::Vec2 anchor,
                        engine::Vec2 offset, engine::Vec2 size);
engine::GameObject& Group(engine::Scene& scene, const std::string& name, engine::GameObject& parent);
engine::GameObject& Panel(engine::Scene& scene, const std::string& name, engine::GameObject& parent,
                          engine::Vec2 anchor, engine::Vec2 offset, engine::Vec2 size, engine::Color color = PANEL);
engine::Text& Label(engine::Scene& scene, const std::string& name, engine::GameObject& parent, engine::Vec2 anchor,
                    engine::Vec2 offset, engine::Vec2 size, const std::string& text, float fontSize = 22.0f,
                    engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter);
// A button whose caption is its first text child, named "Text".
engine::Button& Button(engine::Scene& scene, const std::string& name, engine::GameObject& parent, engine::Vec2 anchor,
                       engine::Vec2 offset, engine::Vec2 size, const std::string& caption,
                       std::function<void()> onClick = {}, float fontSize = 22.0f);
engine::Slider& Slider(engine::Scene& scene, const std::string& name, engine::GameObject& parent, engine::Vec2 anchor,
                       engine::Vec2 offset, engine::Vec2 size);
engine::Toggle& Toggle(engine::Scene& scene, const std::string& name, engine::GameObject& parent, engine::Vec2 anchor,
                       engine::Vec2 offset, const std::string& caption, bool on);
engine::InputField& Field(engine::Scene& scene, const std::string& name, engine::GameObject& parent,
                          engine::Vec2 anchor, engine::Vec2 offset, engine::Vec2 size, const std::string& placeholder);

} // namespace game::online_ui
