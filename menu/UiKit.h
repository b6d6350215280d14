#pragma once
// The menus' widget kit: panels, buttons, labels, sliders, lists, the information bubble and a
// canvas that fits 1280 x 720 and portrait screens alike. Every menu screen (login, main menu,
// lobby, fleet, options) builds from these so they share one look and one pad focus.
//
// Layout units are canvas units; a menu canvas is at least 960 units wide and 720 high, so a panel
// up to 940 x 700 fits landscape and portrait screens.
#include "engine/core/Math.h"
#include "engine/ui/TextAnchor.h"

#include <functional>
#include <string>

namespace engine
{
class Button;
class GameInstance;
class GameObject;
class Image;
class Scene;
class ScrollRect;
class Slider;
class Text;
} // namespace engine

namespace game::ui
{

namespace theme
{
constexpr engine::Color BACKDROP = {0.05f, 0.10f, 0.17f, 1.0f};
constexpr engine::Color PANEL = {0.09f, 0.15f, 0.23f, 0.94f};
constexpr engine::Color PANEL_FRAME = {0.55f, 0.43f, 0.24f, 1.0f};
constexpr engine::Color BUTTON = {0.16f, 0.24f, 0.35f, 1.0f};
constexpr engine::Color BUTTON_DANGER = {0.38f, 0.14f, 0.12f, 1.0f};
constexpr engine::Color FRAME_NORMAL = {0.45f, 0.36f, 0.22f, 1.0f};
constexpr engine::Color FRAME_HOVER = {0.78f, 0.62f, 0.32f, 1.0f};
constexpr engine::Color FRAME_FOCUS = {1.0f, 0.84f, 0.35f, 1.0f};
constexpr engine::Color FRAME_DISABLED = {0.30f, 0.30f, 0.32f, 1.0f};
constexpr engine::Color INK = {0.93f, 0.90f, 0.82f, 1.0f};
constexpr engine::Color INK_FOCUS = {1.0f, 1.0f, 0.5f, 1.0f};
constexpr engine::Color INK_DIM = {0.65f, 0.68f, 0.72f, 1.0f};
constexpr engine::Color GOLD = {1.0f, 0.80f, 0.25f, 1.0f};
constexpr engine::Color WARNING = {0.95f, 0.35f, 0.30f, 1.0f};
constexpr engine::Color TRACK = {0.04f, 0.06f, 0.10f, 0.9f};
constexpr engine::Color FILL = {0.30f, 0.62f, 0.80f, 1.0f};

constexpr float TITLE_SIZE = 40.0f;
constexpr float HEADING_SIZE = 28.0f;
constexpr float BODY_SIZE = 22.0f;
constexpr float SMALL_SIZE = 18.0f;
constexpr float BUTTON_HEIGHT = 58.0f;
constexpr float FRAME_WIDTH = 3.0f;
} // namespace theme

enum class ButtonStyle
{
    Normal,
    Danger, // quit, disconnect, delete
    Tab     // a tab of a tabbed page: flatter, smaller text
};

constexpr const char* INFO_BUBBLE_TEMPLATE = "Menu/InfoBubble";
// The "press a key" bubble of the controls page.
constexpr const char* LISTENING_BUBBLE_TEMPLATE = "Menu/ListeningBubble";

// The menu canvas: tagged "Canvas", scaled to at least 960 x 720 units,
// with the scene's event system (made once per scene).
engine::GameObject& MenuCanvas(engine::Scene& scene, const std::string& name);

// An empty element of fixed size; pivot defaults to the anchor.
engine::GameObject& Box(engine::GameObject& parent, const std::string& name, engine::Vec2 anchor, engine::Vec2 offset,
                        engine::Vec2 size);
// An empty element that fills its parent: a group of widgets shown and hidden together.
engine::GameObject& Group(engine::GameObject& parent, const std::string& name);
// A framed panel; the returned object is the panel, children go on it.
engine::GameObject& Panel(engine::GameObject& parent, const std::string& name, engine::Vec2 size,
                          engine::Vec2 anchor = {0.5f, 0.5f}, engine::Vec2 offset = {});
// A full-screen backdrop that also stops clicks reaching what lies under it.
engine::GameObject& Backdrop(engine::GameObject& parent, const std::string& name, engine::Color color);

engine::Text& Label(engine::GameObject& parent, const std::string& name, const std::string& text, float fontSize,
                    engine::Vec2 anchor, engine::Vec2 offset, engine::Vec2 size,
                    engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter);
// The panel's title along its top edge.
engine::Text& Title(engine::GameObject& panel, const std::string& text);

// A button with a frame that lights up when focused (pad, keys) or pointed at, a caption whose
// colour follows the focus, and the menu click sound.
engine::Button& Button(engine::GameObject& parent, const std::string& name, const std::string& caption,
                       engine::Vec2 anchor, engine::Vec2 offset, engine::Vec2 size,
                       ButtonStyle style = ButtonStyle::Normal);
// Gives the kit's look and sound to a button made elsewhere (a UI file): its colour becomes the
// fill inside a focus frame, its "Text" child the caption that follows the focus.
void DressButton(engine::Button& button);
// The same for every button under root (itself included) not dressed yet.
void Dress(engine::GameObject& root);
// The caption text of a kit button.
engine::Text* CaptionOf(engine::Button& button);
void OnClick(engine::Button& button, std::function<void()> action);

// A bar with a track, a fill and (when interactable) a handle; value 0..1 unless set.
engine::Slider& Slider(engine::GameObject& parent, const std::string& name, engine::Vec2 anchor, engine::Vec2 offset,
                       engine::Vec2 size, bool interactable);

// A scroll view "<name>/Viewport/Content" whose content stacks its children from the top.
engine::ScrollRect& List(engine::GameObject& parent, const std::string& name, engine::Vec2 anchor, engine::Vec2 offset,
                         engine::Vec2 size, float spacing = 8.0f);

// An image box (icon, badge, ship art).
engine::Image& Picture(engine::GameObject& parent, const std::string& name, engine::Vec2 anchor, engine::Vec2 offset,
                       engine::Vec2 size, engine::Color color);

// The information bubble template (first child a text), registered once per instance.
void RegisterMenuTemplates(engine::GameInstance& instance);

} // namespace game::ui
