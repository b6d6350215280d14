/*
 * Builds a ship's speech bubbles and switches them on and off. Build makes a canvas object, a
 * holder under it and two boxes, each with a text child. The other calls keep no state of their
 * own: they take the canvas and a bubble path, look the renderers up afresh and act on what they
 * find. A null canvas or an unknown path therefore does nothing, or reads as hidden and empty.
 */
#include "world/SpeechBubble.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/TextRenderer.h"

namespace game
{
namespace
{
// The box draws at 45 and its text at 46, so the words stay in front of their own background.
constexpr int BUBBLE_SORTING = 45;

engine::TextRenderer* TextOf(const engine::GameObject* canvas, const char* bubble)
{
    const engine::GameObject* box = canvas ? canvas->FindChild(bubble) : nullptr;
    return box ? box->GetComponentInChildren<engine::TextRenderer>(true) : nullptr;
}

engine::ShapeRenderer* BoxOf(const engine::GameObject* canvas, const char* bubble)
{
    const engine::GameObject* box = canvas ? canvas->FindChild(bubble) : nullptr;
    return box ? box->GetComponent<engine::ShapeRenderer>() : nullptr;
}

void Bubble(engine::Scene& scene, engine::GameObject& holder, const char* name, engine::Vec2 at, engine::Color color)
{
    engine::GameObject& box = scene.CreateObject(name, &holder);
    box.GetTransform().SetLocalPosition(at);
    auto& shape = box.AddComponent<engine::ShapeRenderer>();
    // Corners are relative to the box's centre: 25 units wide and 2 high.
    shape.points = {{-12.5f, -1.0f}, {12.5f, -1.0f}, {12.5f, 1.0f}, {-12.5f, 1.0f}};
    shape.color = color;
    shape.outlineColor = engine::Color::Rgba8(40, 30, 20);
    shape.outlineWidth = 2.0f;
    shape.sortingLayer = BUBBLE_SORTING;
    // Bubbles start hidden; Show turns on this renderer rather than the object.
    shape.SetEnabled(false);
    engine::GameObject& line = scene.CreateObject("Text", &box);
    auto& text = line.AddComponent<engine::TextRenderer>();
    text.fontSize = 0.75f;
    text.color = engine::Color::Rgba8(30, 25, 20);
    text.sortingLayer = BUBBLE_SORTING + 1;
}
} // namespace

void SpeechBubble::Show(engine::GameObject* canvas, const char* bubble, const std::string& text)
{
    if (engine::ShapeRenderer* box = BoxOf(canvas, bubble))
        box->SetEnabled(true);
    if (engine::TextRenderer* t = TextOf(canvas, bubble))
        t->text = text;
}

void SpeechBubble::Hide(engine::GameObject* canvas, const char* bubble)
{
    if (engine::ShapeRenderer* box = BoxOf(canvas, bubble))
        box->SetEnabled(false);
    if (engine::TextRenderer* t = TextOf(canvas, bubble))
        t->text.clear();
}

bool SpeechBubble::IsShown(const engine::GameObject* canvas, const char* bubble)
{
    // The box alone decides: a bubble shown with an empty text still counts as shown.
    const engine::ShapeRenderer* box = BoxOf(canvas, bubble);
    return box && box->IsEnabled();
}

std::string SpeechBubble::Text(const engine::GameObject* canvas, const char* bubble)
{
    const engine::TextRenderer* t = TextOf(canvas, bubble);
    return t ? t->text : std::string();
}

engine::GameObject& SpeechBubble::Build(engine::GameObject& parent, const std::string& name)
{
    engine::Scene& scene = parent.GetScene();
    engine::GameObject& canvas = scene.CreateObject(name, &parent);
    // The holder and bubble names must match the paths in LOOKOUT and CAPTAIN, or the lookups find
    // nothing.
    engine::GameObject& holder = scene.CreateObject("SpeechBubbleForWayPoint", &canvas);
    Bubble(scene, holder, "BubbleForLookout", {0.0f, 5.0f}, engine::Color::Rgba8(255, 250, 230, 235));
    Bubble(scene, holder, "BubbleForCaptain", {0.0f, -5.0f}, engine::Color::Rgba8(230, 240, 255, 235));
    return canvas;
}

} // namespace game
