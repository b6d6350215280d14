/*
 * Builds menu screens in code from a few layers: Box and Group create placed or stretched objects,
 * and panels, labels, buttons, sliders and lists add images, texts and behaviour on top. Buttons
 * made here and buttons found by Dress pass through the same DressButton, which gives them their
 * frame, fill, caption colours, click sound and pointer focus. The returned references belong to
 * scene objects, so callers adjust them in place. Child names and the canvas tag link the parts,
 * since several steps find each other by lookup.
 */
#include "menu/UiKit.h"

#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/services/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DeviceUiInput.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "menu/MenuCanvasFit.h"
#include "menu/SoundManagerMenu.h"
#include "menu/TextColor.h"

#include <memory>

namespace game::ui
{

namespace
{

using engine::GameObject;
using engine::Vec2;

constexpr const char* CANVAS_TAG = "Canvas";
constexpr const char* FRAME = "Frame";
constexpr const char* FILL = "Fill";
// CaptionOf searches for this child name, so a button built elsewhere needs a child called the
// same for DressButton to colour its caption.
constexpr const char* CAPTION = "Text";
constexpr float TAB_TEXT = 20.0f;

void Ink(engine::Text& t, float size, engine::TextAnchor alignment)
{
    t.fontSize = size;
    t.alignment = alignment;
    t.color = theme::INK;
    t.outline = true;
    t.outlineColor = engine::Color{0.0f, 0.0f, 0.0f, 0.6f};
    // A caption lies over its button, so it must not catch the pointer in the button's place.
    t.raycastTarget = false;
}

// The canvas is looked up at each click, so the sound component may be added after the buttons.
// Without a canvas or the component the click is silent.
void PlayClickOf(engine::Scene& scene)
{
    if (GameObject* canvas = scene.FindWithTag(CANVAS_TAG))
        if (auto* sounds = canvas->GetComponent<SoundManagerMenu>())
            sounds->PlayButtonSound();
}

} // namespace

GameObject& MenuCanvas(engine::Scene& scene, const std::string& name)
{
    engine::GameInstance& instance = scene.Instance();
    // A current event system or an object of that name is enough to skip this, so a second canvas
    // does not add a second one.
    if (!engine::EventSystem::Current(instance) && !scene.Find("EventSystem"))
    {
        GameObject& es = scene.CreateObject("EventSystem");
        auto input = std::make_shared<engine::DeviceUiInput>(instance);
        // The lambda shares ownership of the reader, which would otherwise be gone at the end of
        // this block.
        es.AddComponent<engine::EventSystem>().SetInputProvider([input] { return input->Read(); });
    }
    GameObject& root = scene.CreateObject(name);
    // Click sounds and the shop switcher find the canvas by this tag, not by its name.
    root.SetTag(CANVAS_TAG);
    root.SetLayer(engine::layer::UI);
    root.AddComponent<engine::Canvas>();
    root.AddComponent<engine::RectTransform>();
    root.AddComponent<MenuCanvasFit>();
    return root;
}

GameObject& Box(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 offset, Vec2 size)
{
    GameObject& o = parent.GetScene().CreateObject(name, &parent);
    // The anchor doubles as the pivot, so offsets run between matching edges: anchor {0.5, 1} with
    // offset {0, -14} puts the top edge 14 units below the parent's top, centred.
    o.AddComponent<engine::RectTransform>().SetFixed(anchor, offset, size, anchor);
    return o;
}

// Fills its parent, so it suits layers and holders that follow the parent's size. Callers wanting
// a margin stretch it again with insets.
GameObject& Group(GameObject& parent, const std::string& name)
{
    GameObject& o = parent.GetScene().CreateObject(name, &parent);
    o.AddComponent<engine::RectTransform>().Stretch();
    return o;
}

GameObject& Panel(GameObject& parent, const std::string& name, Vec2 size, Vec2 anchor, Vec2 offset)
{
    GameObject& o = Box(parent, name, anchor, offset, size);
    // The frame is the panel's own image; the fill is a child inset by the frame width.
    o.AddComponent<engine::Image>().color = theme::PANEL_FRAME;
    GameObject& fill = Group(o, FILL);
    fill.GetComponent<engine::RectTransform>()->Stretch(theme::FRAME_WIDTH, theme::FRAME_WIDTH, theme::FRAME_WIDTH,
                                                        theme::FRAME_WIDTH);
    auto& image = fill.AddComponent<engine::Image>();
    image.color = theme::PANEL;
    // The pointer passes through the fill and meets the frame image, which covers the whole panel.
    image.raycastTarget = false;
    return o;
}

GameObject& Backdrop(GameObject& parent, const std::string& name, engine::Color color)
{
    GameObject& o = Group(parent, name);
    o.AddComponent<engine::Image>().color = color;
    return o;
}

engine::Text& Label(GameObject& parent, const std::string& name, const std::string& text, float fontSize, Vec2 anchor,
                    Vec2 offset, Vec2 size, engine::TextAnchor alignment)
{
    GameObject& o = Box(parent, name, anchor, offset, size);
    auto& t = o.AddComponent<engine::Text>();
    t.text = text;
    Ink(t, fontSize, alignment);
    return t;
}

engine::Text& Title(GameObject& panel, const std::string& text)
{
    // Reads the width from sizeDelta, so the panel needs a fixed size and not a stretched one. A
    // panel 600 wide gets a title of 560, leaving 20 on each side.
    const float width = panel.GetComponent<engine::RectTransform>()->sizeDelta.x - 40.0f;
    engine::Text& t = Label(panel, "Title", text, theme::TITLE_SIZE, {0.5f, 1.0f}, {0.0f, -14.0f}, {width, 56.0f});
    t.color = theme::GOLD;
    return t;
}

// Meant to run once per button: a repeat would add another fill, click listener and set of trigger
// entries, and would find the frame already white.
void DressButton(engine::Button& button)
{
    GameObject& o = button.GetObject();
    // The frame takes the state colours, so the focused button is the one with a bright edge; the
    // colour the button had becomes its fill.
    auto* frame = o.GetComponent<engine::Image>();
    if (!frame)
        frame = &o.AddComponent<engine::Image>();
    // White counts as no colour chosen and gets the theme's button colour. Another colour, such as
    // the danger one set by Button, moves to the fill before the frame turns white for tinting.
    const engine::Color fillColor = frame->color == engine::Color::White() ? theme::BUTTON : frame->color;
    frame->color = engine::Color::White();
    button.targetGraphic = frame;
    button.transition = engine::SelectableTransition::ColorTint;
    button.colors.normalColor = theme::FRAME_NORMAL;
    button.colors.highlightedColor = theme::FRAME_HOVER;
    button.colors.selectedColor = theme::FRAME_FOCUS;
    button.colors.pressedColor = theme::FRAME_HOVER;
    button.colors.disabledColor = theme::FRAME_DISABLED;

    // Inset by the frame width, so only a border of the tinted image behind it stays visible.
    GameObject& fill = Group(o, FILL);
    fill.SetSiblingIndex(0); // under the caption
    fill.GetComponent<engine::RectTransform>()->Stretch(theme::FRAME_WIDTH, theme::FRAME_WIDTH, theme::FRAME_WIDTH,
                                                        theme::FRAME_WIDTH);
    auto& fillImage = fill.AddComponent<engine::Image>();
    fillImage.color = fillColor;
    fillImage.raycastTarget = false;

    auto& colour = o.AddComponent<TextColor>();
    colour.selectedColor = theme::INK_FOCUS;
    colour.unselectedColor = theme::INK;
    // Replaces what TextColor found by itself with the child named as the caption; a button
    // without one keeps that earlier result.
    if (engine::Text* text = CaptionOf(button))
    {
        colour.childText = text;
        text->color = theme::INK; // outside a scene build the colour component painted it already
    }
    engine::Scene* scene = &o.GetScene();
    button.onClick.AddListener([scene] { PlayClickOf(*scene); });
    // The pointer takes the focus along: one button lit at a time, for the mouse and the pad alike.
    auto* trigger = o.GetComponent<engine::EventTrigger>();
    // TextColor may have added the trigger already. Both then append to the same one, and their
    // pointer entries work side by side.
    if (!trigger)
        trigger = &o.AddComponent<engine::EventTrigger>();
    engine::Handle<engine::Button> self(&button);
    trigger->AddEntry(engine::UiEventType::PointerEnter,
                      [self](const engine::UiEventData&)
                      {
                          engine::Button* b = self.Get();
                          // A disabled button must not take the focus, and one that has it already
                          // is not selected again.
                          if (b && b->IsInteractable() && !b->IsSelected())
                              b->Select();
                      });
}

void Dress(GameObject& root)
{
    // Buttons that already carry a TextColor are skipped, because DressButton adds one and so
    // marks its own work. This makes it possible to call Dress again after adding more buttons to
    // the same root.
    for (engine::Button* button : root.GetComponentsInChildren<engine::Button>(true))
        if (!button->GetComponent<TextColor>())
            DressButton(*button);
}

engine::Button& Button(GameObject& parent, const std::string& name, const std::string& caption, Vec2 anchor,
                       Vec2 offset, Vec2 size, ButtonStyle style)
{
    GameObject& o = Box(parent, name, anchor, offset, size);
    // Danger changes only this colour, which DressButton turns into the fill, and Tab changes only
    // the caption size.
    o.AddComponent<engine::Image>().color = style == ButtonStyle::Danger ? theme::BUTTON_DANGER : theme::BUTTON;
    auto& button = o.AddComponent<engine::Button>();
    // The caption has to exist before DressButton runs, which looks it up to colour it and puts
    // the fill beneath it.
    GameObject& captionObject = Group(o, CAPTION);
    auto& text = captionObject.AddComponent<engine::Text>();
    text.text = caption;
    Ink(text, style == ButtonStyle::Tab ? TAB_TEXT : theme::BODY_SIZE, engine::TextAnchor::MiddleCenter);
    DressButton(button);
    return button;
}

engine::Text* CaptionOf(engine::Button& button)
{
    GameObject* caption = button.GetObject().FindChild(CAPTION);
    return caption ? caption->GetComponent<engine::Text>() : nullptr;
}

// Adds to the listeners already there, so the click sound from DressButton stays.
void OnClick(engine::Button& button, std::function<void()> action)
{
    button.onClick.AddListener(std::move(action));
}

// Serves as a setting or as a plain progress bar. Without interaction it has no handle and is
// disabled, so only code moves it.
engine::Slider& Slider(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 offset, Vec2 size,
                       bool interactable)
{
    GameObject& o = Box(parent, name, anchor, offset, size);
    auto& track = o.AddComponent<engine::Image>();
    track.color = theme::TRACK;
    auto& slider = o.AddComponent<engine::Slider>();
    slider.SetInteractable(interactable);
    slider.targetGraphic = &track;
    slider.colors.selectedColor = theme::FRAME_FOCUS;
    slider.colors.highlightedColor = engine::Color{0.8f, 0.8f, 0.8f, 1.0f};
    // White is the neutral tint, so a bar that is disabled for display keeps its track colour.
    slider.colors.disabledColor = engine::Color::White();

    GameObject& area = Group(o, "Fill Area");
    GameObject& fill = Group(area, FILL);
    auto& fillImage = fill.AddComponent<engine::Image>();
    fillImage.color = theme::FILL;
    fillImage.raycastTarget = false;
    slider.fillRect = fill.GetComponent<engine::RectTransform>();
    if (interactable)
    {
        GameObject& handleArea = Group(o, "Handle Slide Area");
        // Taller than the track by 10 and centred on it: a track 20 high gets a handle of 30,
        // standing out 5 above and below.
        GameObject& handle = Box(handleArea, "Handle", {0.0f, 0.5f}, {}, {18.0f, size.y + 10.0f});
        auto& handleImage = handle.AddComponent<engine::Image>();
        handleImage.color = theme::GOLD;
        handleImage.raycastTarget = false;
        slider.handleRect = handle.GetComponent<engine::RectTransform>();
    }
    // The upper end is 1, so callers pass fractions. The starting zero is set without telling
    // listeners.
    slider.SetMaxValue(1.0f);
    slider.SetValueWithoutNotify(0.0f);
    return slider;
}

// Nests a clipped viewport in the scrolling box and a content object in the viewport. Rows belong
// under the content, reached through the returned scroll's content, where the layout group stacks
// them.
engine::ScrollRect& List(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 offset, Vec2 size,
                         float spacing)
{
    GameObject& o = Box(parent, name, anchor, offset, size);
    auto& background = o.AddComponent<engine::Image>();
    background.color = theme::TRACK;
    auto& scroll = o.AddComponent<engine::ScrollRect>();
    scroll.horizontal = false;
    GameObject& viewport = Group(o, "Viewport");
    viewport.GetComponent<engine::RectTransform>()->clipChildren = true;
    GameObject& content = viewport.GetScene().CreateObject("Content", &viewport);
    auto& rect = content.AddComponent<engine::RectTransform>();
    // Anchored across the viewport's top edge with the pivot there too, so extra height extends
    // downwards and the first row stays at the top.
    rect.anchorMin = {0.0f, 1.0f};
    rect.anchorMax = {1.0f, 1.0f};
    rect.pivot = {0.5f, 1.0f};
    // With the anchors spanning the width, a zero here means exactly as wide as the viewport. The
    // height starts at that of the list.
    rect.sizeDelta = {0.0f, size.y};
    auto& layout = content.AddComponent<engine::VerticalLayoutGroup>();
    layout.spacing = spacing;
    layout.childControlWidth = true;
    layout.childForceExpandWidth = true;
    // In a list 400 wide the rows come out 388 wide, 6 free on either side.
    layout.padding.left = layout.padding.right = layout.padding.top = 6.0f;
    scroll.viewport = viewport.GetComponent<engine::RectTransform>();
    scroll.content = &rect;
    return scroll;
}

engine::Image& Picture(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 offset, Vec2 size,
                       engine::Color color)
{
    GameObject& o = Box(parent, name, anchor, offset, size);
    auto& image = o.AddComponent<engine::Image>();
    image.color = color;
    // Decoration only: a picture placed over a button does not block it.
    image.raycastTarget = false;
    return image;
}

void RegisterMenuTemplates(engine::GameInstance& instance)
{
    engine::Resources& resources = instance.GetResources();
    // Makes repeated calls harmless, so each menu can call this without knowing whether another
    // did before.
    if (resources.HasTemplate(INFO_BUBBLE_TEMPLATE))
        return;
    resources.RegisterTemplate(
        INFO_BUBBLE_TEMPLATE,
        [](GameObject& root)
        {
            // The pivot is the middle of the left edge, so the bubble extends to the right of the
            // point it is placed at.
            root.AddComponent<engine::RectTransform>().SetFixed({0.5f, 0.5f}, {}, {300, 96}, {0.0f, 0.5f});
            auto& image = root.AddComponent<engine::Image>();
            image.color = engine::Color{0.98f, 0.94f, 0.82f, 0.97f};
            // Neither the bubble nor its text catches the pointer, so showing it over a control
            // does not take the pointer from that control.
            image.raycastTarget = false;
            GameObject& text = Group(root, "Text");
            text.GetComponent<engine::RectTransform>()->Stretch(10, 10, 8, 8);
            auto& t = text.AddComponent<engine::Text>();
            t.fontSize = theme::SMALL_SIZE;
            t.alignment = engine::TextAnchor::MiddleCenter;
            t.color = engine::Color{0.12f, 0.10f, 0.08f, 1.0f};
            t.raycastTarget = false;
        });
}

} // namespace game::ui
