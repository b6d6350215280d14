/*
 * Builds the widgets as child objects under a parent the caller passes in, giving them a
 * RectTransform first and then the components that draw them or take input. Canvas comes first in
 * a scene, because it makes the root object that the rest hang under and the event system that
 * feeds them input. Box does the fixed-size placement for the other builders, and Ink gives
 * captions their shared look. The references returned point at live objects or components, so a
 * caller can adjust colours, limits or listeners after the call.
 */
#include "scenes/OnlineUiKit.h"

#include "engine/core/Component.h"
#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/services/Display.h"
#include "engine/services/Localisation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DeviceUiInput.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

#include <memory>

namespace game::online_ui
{
namespace
{

using engine::GameObject;
using engine::Vec2;

// Follows the width on a portrait screen so the landscape layout keeps its proportions.
class CanvasFit final : public engine::Component
{
public:
    // The fit is worked out again on each update, so turning the device or resizing the window
    // takes effect without a rebuild. A 720 x 1280 screen gives 0, which scales by width alone. A
    // 1280 x 720 screen gives 0.5, an even mix of width and height, and so does a square one,
    // since the test is strictly greater.
    void OnUpdate(float) override
    {
        auto* canvas = GetComponent<engine::Canvas>();
        const auto* display = Instance().FindService<engine::Display>();
        // Without a usable display size the last match value stays, rather than a guess based on
        // zeros.
        if (!canvas || !display || display->Width() <= 0 || display->Height() <= 0)
            return;
        canvas->matchWidthOrHeight = display->Height() > display->Width() ? 0.0f : 0.5f;
    }
};

// This overwrites the colour, so a caller who wants another one must set it after the label or
// button is built.
void Ink(engine::Text& t)
{
    t.color = INK;
    t.outline = true;
    t.outlineColor = engine::Color::Rgba8(10, 10, 20, 220);
    // Text must not catch the pointer, or a caption would take the press meant for the button
    // graphic behind it.
    t.raycastTarget = false;
}

} // namespace

std::string Tr(engine::Scene& scene, std::string_view key)
{
    return scene.Instance().Service<engine::Localisation>().Text(key);
}

// Canvas, Button, Slider and Toggle are function names in this namespace, which is why the
// component types are written with engine:: throughout.
GameObject& Canvas(engine::Scene& scene, const std::string& name)
{
    engine::GameInstance& instance = scene.Instance();
    // A new event system is made when there is neither a current one nor an object of that name in
    // the scene, so a second canvas does not bring a second system that handles the same input.
    if (!engine::EventSystem::Current(instance) && !scene.Find("EventSystem"))
    {
        GameObject& es = scene.CreateObject("EventSystem");
        auto ui = std::make_shared<engine::DeviceUiInput>(instance);
        // The lambda keeps its own shared pointer, so the input reader lives as long as the
        // provider that calls it.
        es.AddComponent<engine::EventSystem>().SetInputProvider([ui] { return ui->Read(); });
    }
    GameObject& canvas = scene.CreateObject(name);
    canvas.SetTag("Canvas");
    canvas.SetLayer(engine::layer::UI);
    auto& c = canvas.AddComponent<engine::Canvas>();
    c.scaleMode = engine::CanvasScaleMode::ScaleWithScreenSize;
    // CanvasFit looks for the Canvas on its own object, so the two components must stay together.
    canvas.AddComponent<CanvasFit>();
    return canvas;
}

GameObject& Box(engine::Scene& scene, const std::string& name, GameObject& parent, Vec2 anchor, Vec2 offset, Vec2 size)
{
    GameObject& o = scene.CreateObject(name, &parent);
    // The anchor is passed again as the pivot, so the offset is measured from the matching edge of
    // the box. Anchor {0, 0.5} with offset {10, 0} puts the left edge 10 units inside the parent's
    // left side.
    o.AddComponent<engine::RectTransform>().SetFixed(anchor, offset, size, anchor);
    return o;
}

GameObject& Group(engine::Scene& scene, const std::string& name, GameObject& parent)
{
    GameObject& o = scene.CreateObject(name, &parent);
    // A group fills its parent and has no graphic, so it serves purely to hold other widgets
    // together.
    o.AddComponent<engine::RectTransform>().Stretch();
    return o;
}

GameObject& Panel(engine::Scene& scene, const std::string& name, GameObject& parent, Vec2 anchor, Vec2 offset,
                  Vec2 size, engine::Color color)
{
    GameObject& o = Box(scene, name, parent, anchor, offset, size);
    o.AddComponent<engine::Image>().color = color;
    return o;
}

engine::Text& Label(engine::Scene& scene, const std::string& name, GameObject& parent, Vec2 anchor, Vec2 offset,
                    Vec2 size, const std::string& text, float fontSize, engine::TextAnchor alignment)
{
    GameObject& o = Box(scene, name, parent, anchor, offset, size);
    engine::Text& t = o.AddComponent<engine::Text>();
    t.text = text;
    t.fontSize = fontSize;
    t.alignment = alignment;
    Ink(t);
    return t;
}

engine::Button& Button(engine::Scene& scene, const std::string& name, GameObject& parent, Vec2 anchor, Vec2 offset,
                       Vec2 size, const std::string& caption, std::function<void()> onClick, float fontSize)
{
    GameObject& o = Box(scene, name, parent, anchor, offset, size);
    engine::Image& image = o.AddComponent<engine::Image>();
    image.color = BUTTON;
    engine::Button& button = o.AddComponent<engine::Button>();
    button.targetGraphic = &image;
    GameObject& textObject = scene.CreateObject("Text", &o);
    // The caption covers the whole button, so it stays centred whatever size the button has.
    textObject.AddComponent<engine::RectTransform>().Stretch();
    engine::Text& t = textObject.AddComponent<engine::Text>();
    t.text = caption;
    t.fontSize = fontSize;
    t.alignment = engine::TextAnchor::MiddleCenter;
    Ink(t);
    // Calling an empty std::function throws, so a button made without an action gets no listener.
    if (onClick)
        button.onClick.AddListener(std::move(onClick));
    return button;
}

engine::Slider& Slider(engine::Scene& scene, const std::string& name, GameObject& parent, Vec2 anchor, Vec2 offset,
                       Vec2 size)
{
    GameObject& o = Box(scene, name, parent, anchor, offset, size);
    o.AddComponent<engine::Image>().color = engine::Color::Rgba8(12, 14, 22, 220);
    engine::Slider& slider = o.AddComponent<engine::Slider>();
    GameObject& fill = scene.CreateObject("Fill", &o);
    fill.AddComponent<engine::RectTransform>().Stretch();
    engine::Image& fillImage = fill.AddComponent<engine::Image>();
    fillImage.color = GOLD;
    fillImage.raycastTarget = false;
    slider.fillRect = fill.GetComponent<engine::RectTransform>();
    return slider;
}

engine::Toggle& Toggle(engine::Scene& scene, const std::string& name, GameObject& parent, Vec2 anchor, Vec2 offset,
                       const std::string& caption, bool on)
{
    // The size is fixed here: the mark spans 10 to 34 and the caption 44 to 254 of the 260 units.
    GameObject& o = Box(scene, name, parent, anchor, offset, {260, 44});
    engine::Image& back = o.AddComponent<engine::Image>();
    back.color = BUTTON;
    engine::Toggle& toggle = o.AddComponent<engine::Toggle>();
    toggle.targetGraphic = &back;
    GameObject& mark = Box(scene, "Checkmark", o, {0.0f, 0.5f}, {10, 0}, {24, 24});
    engine::Image& check = mark.AddComponent<engine::Image>();
    check.color = GOLD;
    check.raycastTarget = false;
    toggle.graphic = &check;
    Label(scene, "Label", o, {0.0f, 0.5f}, {44, 0}, {210, 40}, caption, 20.0f, engine::TextAnchor::MiddleLeft);
    // The starting state is set after the mark is attached, and without telling listeners, as it
    // is not a choice by the user.
    toggle.SetIsOnWithoutNotify(on);
    return toggle;
}

engine::InputField& Field(engine::Scene& scene, const std::string& name, GameObject& parent, Vec2 anchor, Vec2 offset,
                          Vec2 size, const std::string& placeholder)
{
    GameObject& o = Box(scene, name, parent, anchor, offset, size);
    engine::Image& back = o.AddComponent<engine::Image>();
    back.color = engine::Color::Rgba8(230, 230, 220, 230);
    engine::InputField& field = o.AddComponent<engine::InputField>();
    field.targetGraphic = &back;
    GameObject& textObject = scene.CreateObject("Text", &o);
    // The typed text and the placeholder use the same insets, size and alignment, so the hint sits
    // exactly where typing will appear.
    textObject.AddComponent<engine::RectTransform>().Stretch(10, 10, 4, 4);
    engine::Text& text = textObject.AddComponent<engine::Text>();
    text.fontSize = 22.0f;
    text.alignment = engine::TextAnchor::MiddleLeft;
    text.color = engine::Color::Rgba8(20, 20, 30);
    text.raycastTarget = false;
    GameObject& hint = scene.CreateObject("Placeholder", &o);
    hint.AddComponent<engine::RectTransform>().Stretch(10, 10, 4, 4);
    engine::Text& hintText = hint.AddComponent<engine::Text>();
    hintText.text = placeholder;
    hintText.fontSize = 22.0f;
    hintText.alignment = engine::TextAnchor::MiddleLeft;
    hintText.color = engine::Color::Rgba8(90, 90, 100);
    hintText.raycastTarget = false;
    field.textComponent = &text;
    field.placeholder = &hintText;
    // This limit holds for a new field until the caller changes it through the returned reference.
    field.characterLimit = 32;
    return field;
}

} // namespace game::online_ui
