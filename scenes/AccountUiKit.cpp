#include "scenes/AccountUiKit.h"

#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/DeviceUiInput.h"
#include "engine/EventSystem.h"
#include "engine/GameInstance.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Layers.h"
#include "engine/Localisation.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/Text.h"
#include "engine/Toggle.h"

#include <memory>

namespace game::account_ui
{
namespace
{
using engine::Color;
using engine::GameObject;
using engine::Vec2;

const Color CARD = Color::Rgba8(16, 26, 44, 235);
const Color BUTTON = Color::Rgba8(46, 72, 110);
const Color FIELD = Color::Rgba8(235, 232, 220);
const Color INK = Color::Rgba8(240, 236, 220);
const Color DARK_INK = Color::Rgba8(20, 24, 36);
const Color GOLD = Color::Rgba8(232, 184, 60);

// The state colour is the graphic's whole colour (its own is white): the widget with the keyboard
// or pad focus shows gold.
void Focus(engine::Selectable& s, engine::Image& image, Color normal)
{
    image.color = Color::White();
    s.targetGraphic = &image;
    s.colors.normalColor = normal;
    s.colors.highlightedColor = Color{normal.r * 1.2f, normal.g * 1.2f, normal.b * 1.2f, normal.a};
    s.colors.selectedColor = Color::Rgba8(196, 146, 40);
    s.colors.pressedColor = Color::Rgba8(150, 110, 30);
}
} // namespace

std::string Tr(engine::Scene& scene, std::string_view key)
{
    return scene.Instance().Service<engine::Localisation>().Text(key);
}

GameObject& BuildCanvas(engine::Scene& scene, const std::string& name)
{
    engine::GameInstance& instance = scene.Instance();
    if (!scene.Find("EventSystem"))
    {
        GameObject& es = scene.CreateObject("EventSystem");
        auto ui = std::make_shared<engine::DeviceUiInput>(instance);
        es.AddComponent<engine::EventSystem>().SetInputProvider([ui] { return ui->Read(); });
    }
    GameObject& canvas = scene.CreateObject(name);
    canvas.SetTag("Canvas");
    canvas.SetLayer(engine::layer::UI);
    auto& c = canvas.AddComponent<engine::Canvas>();
    c.scaleMode = engine::CanvasScaleMode::ScaleWithScreenSize;
    c.referenceResolution = {1280.0f, 720.0f};
    return canvas;
}

GameObject& BuildCamera(engine::Scene& scene)
{
    GameObject& o = scene.CreateObject("Main Camera");
    o.SetTag("MainCamera");
    auto& camera = o.AddComponent<engine::Camera>();
    camera.backgroundColor = Color::Rgba8(18, 56, 92);
    return o;
}

GameObject& Box(engine::Scene& scene, const std::string& name, GameObject& parent, Vec2 anchor, Vec2 offset, Vec2 size)
{
    GameObject& o = scene.CreateObject(name, &parent);
    o.AddComponent<engine::RectTransform>().SetFixed(anchor, offset, size, anchor);
    return o;
}

GameObject& Stretched(engine::Scene& scene, const std::string& name, GameObject& parent)
{
    GameObject& o = scene.CreateObject(name, &parent);
    o.AddComponent<engine::RectTransform>().Stretch();
    return o;
}

GameObject& Screen(engine::Scene& scene, const std::string& name, GameObject& parent, Vec2 cardSize,
                   const std::string& title)
{
    GameObject& card = Box(scene, name, parent, {0.5f, 0.5f}, {}, cardSize);
    card.AddComponent<engine::Image>().color = CARD;
    if (!title.empty())
        Label(scene, "Title", card, {0.5f, 1.0f}, {0.0f, -16.0f}, {cardSize.x - 40.0f, 48.0f}, title, 32.0f).color =
            GOLD;
    return card;
}

engine::Text& Label(engine::Scene& scene, const std::string& name, GameObject& parent, Vec2 anchor, Vec2 offset,
                    Vec2 size, const std::string& text, float fontSize, engine::TextAnchor alignment)
{
    GameObject& o = Box(scene, name, parent, anchor, offset, size);
    engine::Text& t = o.AddComponent<engine::Text>();
    t.text = text;
    t.fontSize = fontSize;
    t.alignment = alignment;
    t.color = INK;
    t.raycastTarget = false;
    return t;
}

engine::Button& Button(engine::Scene& scene, const std::string& name, GameObject& parent, Vec2 anchor, Vec2 offset,
                       Vec2 size, const std::string& caption)
{
    GameObject& o = Box(scene, name, parent, anchor, offset, size);
    engine::Image& image = o.AddComponent<engine::Image>();
    engine::Button& button = o.AddComponent<engine::Button>();
    Focus(button, image, BUTTON);
    GameObject& label = Stretched(scene, "Text", o);
    engine::Text& t = label.AddComponent<engine::Text>();
    t.text = caption;
    t.fontSize = 22.0f;
    t.alignment = engine::TextAnchor::MiddleCenter;
    t.color = INK;
    t.raycastTarget = false;
    return button;
}

engine::InputField& Field(engine::Scene& scene, const std::string& caseName, GameObject& cases, Vec2 offset,
                          const std::string& caption, const std::string& placeholder, engine::InputContentType type,
                          float width)
{
    GameObject& box = Box(scene, caseName, cases, {0.5f, 1.0f}, offset, {width, 70.0f});
    Label(scene, "Caption", box, {0.0f, 1.0f}, {}, {width, 24.0f}, caption, 18.0f, engine::TextAnchor::MiddleLeft);
    const bool secret = type == engine::InputContentType::Password;
    const float fieldWidth = secret ? width - 110.0f : width;
    GameObject& o = Box(scene, "InputField", box, {0.0f, 0.0f}, {}, {fieldWidth, 42.0f});
    engine::Image& image = o.AddComponent<engine::Image>();
    auto& field = o.AddComponent<engine::InputField>();
    Focus(field, image, FIELD);
    field.colors.selectedColor = Color::Rgba8(255, 244, 200);
    field.colors.highlightedColor = Color::Rgba8(250, 248, 238);
    field.SetContentType(type);
    field.characterLimit = 64;
    GameObject& hint = Stretched(scene, "Placeholder", o);
    hint.GetComponent<engine::RectTransform>()->Stretch(10.0f, 10.0f, 0.0f, 0.0f);
    engine::Text& hintText = hint.AddComponent<engine::Text>();
    hintText.text = placeholder;
    hintText.fontSize = 20.0f;
    hintText.alignment = engine::TextAnchor::MiddleLeft;
    hintText.color = Color::Rgba8(120, 120, 130);
    hintText.raycastTarget = false;
    GameObject& textObject = Stretched(scene, "Text", o);
    textObject.GetComponent<engine::RectTransform>()->Stretch(10.0f, 10.0f, 0.0f, 0.0f);
    engine::Text& text = textObject.AddComponent<engine::Text>();
    text.fontSize = 22.0f;
    text.alignment = engine::TextAnchor::MiddleLeft;
    text.color = DARK_INK;
    text.raycastTarget = false;
    field.textComponent = &text;
    field.placeholder = &hintText;
    if (secret)
        Toggle(scene, "Reveal", box, {1.0f, 0.0f}, {}, Tr(scene, "Login.Reveal"), 100.0f);
    return field;
}

engine::Toggle& Toggle(engine::Scene& scene, const std::string& name, GameObject& parent, Vec2 anchor, Vec2 offset,
                       const std::string& caption, float width)
{
    GameObject& o = Box(scene, name, parent, anchor, offset, {width, 42.0f});
    engine::Image& back = o.AddComponent<engine::Image>();
    auto& toggle = o.AddComponent<engine::Toggle>();
    Focus(toggle, back, Color::Rgba8(0, 0, 0, 0));
    toggle.colors.highlightedColor = Color::Rgba8(255, 255, 255, 30);
    GameObject& boxObject = Box(scene, "Box", o, {0.0f, 0.5f}, {}, {30.0f, 30.0f});
    boxObject.AddComponent<engine::Image>().color = FIELD;
    GameObject& mark = Box(scene, "Checkmark", boxObject, {0.5f, 0.5f}, {}, {18.0f, 18.0f});
    engine::Image& check = mark.AddComponent<engine::Image>();
    check.color = GOLD;
    check.raycastTarget = false;
    toggle.graphic = &check;
    Label(scene, "Label", o, {0.0f, 0.5f}, {38.0f, 0.0f}, {width - 40.0f, 40.0f}, caption, 18.0f,
          engine::TextAnchor::MiddleLeft);
    return toggle;
}

} // namespace game::account_ui
