/*
 * Builds the canvas, camera and event system for UI scenes, loads UI files into a canvas, and then
 * restyles and wires the widgets found there. BuildCanvas comes first, because LoadUi needs a
 * parent to build under, and OnClick can only find a button once its UI file is loaded. A failed
 * load or a missing object ends in an early return, not an exception.
 */
#include "scenes/AccountUiKit.h"

#include "account/PlayerInfosController.h"
#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DeviceUiInput.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLoader.h"

#include <memory>

namespace game::account_ui
{
namespace
{
using engine::Color;
using engine::GameObject;

// Scales red, green and blue by 1.25 and caps each at 1, keeping alpha: a channel of 0.5 becomes
// 0.625, while 0.9 would give 1.125 and stops at 1.
Color Brighter(Color c)
{
    return {std::min(c.r * 1.25f, 1.0f), std::min(c.g * 1.25f, 1.0f), std::min(c.b * 1.25f, 1.0f), c.a};
}
} // namespace

GameObject& BuildCanvas(engine::Scene& scene, const std::string& name)
{
    engine::GameInstance& instance = scene.Instance();
    // The event system is looked up by name, so a second canvas in the same scene reuses the first
    // one's instead of adding another reader of the devices.
    if (!scene.Find("EventSystem"))
    {
        GameObject& es = scene.CreateObject("EventSystem");
        auto ui = std::make_shared<engine::DeviceUiInput>(instance);
        // The lambda holds the shared pointer, which keeps the device reader alive for as long as
        // the event system holds the provider.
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
    o.AddComponent<engine::Camera>().backgroundColor = Color::Rgba8(18, 56, 92);
    return o;
}

// The focus colours are applied only after a successful load, and from the canvas itself
// downwards.
bool LoadUi(engine::Scene& scene, std::string_view file, GameObject& canvas)
{
    engine::UiLoader loader(scene.Instance());
    const auto made = loader.Load(scene, file, &canvas);
    if (!made)
        return false;
    GoldFocus(canvas);
    return true;
}

// Recurses through the whole tree, including objects with no selectable of their own, so widgets
// nested inside plain groups are reached too.
void GoldFocus(GameObject& root)
{
    if (auto* s = root.GetComponent<engine::Selectable>())
        if (engine::Graphic* graphic = s->targetGraphic.Get())
        {
            // The state colour becomes the graphic's whole colour, so focus reads at a glance.
            const Color normal = graphic->color;
            // The graphic's own colour has to be read before this line turns it white, or
            // normalColor would be white as well.
            graphic->color = Color::White();
            s->colors.normalColor = normal;
            s->colors.highlightedColor = Brighter(normal);
            const bool field = root.GetComponent<engine::InputField>() != nullptr;
            // A focused input field gets a pale cream that keeps its dark text legible; other
            // widgets get a deeper gold.
            s->colors.selectedColor = field ? Color::Rgba8(255, 244, 200) : Color::Rgba8(196, 146, 40, 240);
            s->colors.pressedColor = Color::Rgba8(150, 110, 30);
        }
    // Typed text reads dark on the light field, without the captions' outline.
    if (auto* field = root.GetComponent<engine::InputField>())
        for (engine::Graphic* g : {static_cast<engine::Graphic*>(field->textComponent.Get()), field->placeholder.Get()})
            if (auto* text = dynamic_cast<engine::Text*>(g))
                text->outline = false;
    for (GameObject* child : root.Children())
        GoldFocus(*child);
}

// The path is resolved once, during this call. The button keeps the action, so whatever the action
// captures by reference must live as long as the button can be clicked.
void OnClick(GameObject& root, std::string_view path, std::function<void()> action)
{
    GameObject* o = root.FindChild(path);
    auto* button = o ? o->GetComponent<engine::Button>() : nullptr;
    if (!button)
    {
        engine::Log::Error("ui", "no button " + root.Name() + "/" + std::string(path));
        return;
    }
    button->onClick.AddListener(std::move(action));
}

// The PlayerInfosController is added only when the strip exists and its file loads; otherwise the
// canvas is left without one.
void BuildMenuHeader(engine::Scene& scene, GameObject& menuCanvas)
{
    GameObject* strip = menuCanvas.FindChild("TopMenu");
    if (!strip)
        return;
    engine::UiLoader loader(scene.Instance());
    if (!loader.Load(scene, "ui/top_bar.json", strip))
        return;
    auto& infos = menuCanvas.AddComponent<PlayerInfosController>();
    // These child names have to match the objects that ui/top_bar.json creates in the strip.
    infos.playerInfos.emplace_back(strip->FindChild("PlayerInfo"));
    infos.goldInfos.emplace_back(strip->FindChild("GoldInfo"));
    infos.ingotInfos.emplace_back(strip->FindChild("IngotInfo"));
}

} // namespace game::account_ui
