/*
 * Builds a single screen of interface widgets in code: a menu, a slider, a toggle, a text field
 * and a scrolling list on one panel. Small helpers create the boxes, labels and buttons, and the
 * widgets' listeners all report through one shared function that rewrites the status line.
 * Creation and wiring happen inside a scene batch. Navigation links are set only after the widgets
 * they join exist, and the first button takes the focus once the batch has closed.
 */
#include "samples/UiDemoScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/VerticalLayoutGroup.h"

#include <cmath>
#include <string>

namespace
{

using engine::Color;
using engine::GameObject;
using engine::Vec2;

constexpr Vec2 REFERENCE_SIZE{1280.0f, 720.0f};
constexpr int LIST_ROWS = 12;
constexpr float ROW_HEIGHT = 44.0f;
const Color PANEL = Color::Rgba8(18, 32, 52, 230);
const Color WIDGET = Color::Rgba8(52, 86, 128);
const Color FOCUS = Color::Rgba8(255, 200, 60);
const Color INK = Color::Rgba8(235, 240, 245);

// Places a box by its top left corner, measured from the parent's top left (y down), which
// reads naturally for a screen layout.
GameObject& Box(engine::Scene& scene, const std::string& name, GameObject& parent, Vec2 topLeft, Vec2 size)
{
    GameObject& o = scene.CreateObject(name, &parent);
    // Anchor and pivot are both the top left corner (0, 1), so the box extends right and down from
    // its position. The y is negated because the parent's axis points up: {40, 100} becomes an
    // offset of {40, -100}.
    o.AddComponent<engine::RectTransform>().SetFixed({0.0f, 1.0f}, {topLeft.x, -topLeft.y}, size, {0.0f, 1.0f});
    return o;
}

// The text fills its parent, so alignment alone decides where it appears. The returned reference
// lets callers restyle the text or hand it to a widget.
engine::Text& Label(engine::Scene& scene, GameObject& parent, const std::string& text, float size,
                    engine::TextAnchor align = engine::TextAnchor::MiddleCenter)
{
    GameObject& o = scene.CreateObject("Text", &parent);
    o.AddComponent<engine::RectTransform>().Stretch();
    engine::Text& t = o.AddComponent<engine::Text>();
    t.text = text;
    t.fontSize = size;
    t.alignment = align;
    t.color = INK;
    // The label covers the whole of its parent, so it must not catch the pointer in place of the
    // button beneath it.
    t.raycastTarget = false;
    return t;
}

void FocusLook(engine::Selectable& s)
{
    // Gold marks the selected widget and pale blue the highlighted one, so the two states can be
    // told apart.
    s.colors.selectedColor = FOCUS;
    s.colors.highlightedColor = Color::Rgba8(200, 220, 255);
}

engine::Button& MakeButton(engine::Scene& scene, const std::string& name, GameObject& parent, Vec2 topLeft, Vec2 size,
                           const std::string& caption)
{
    GameObject& o = Box(scene, name, parent, topLeft, size);
    engine::Image& image = o.AddComponent<engine::Image>();
    image.color = WIDGET;
    engine::Button& b = o.AddComponent<engine::Button>();
    // The button tints this image to show its state, so the image has to exist first.
    b.targetGraphic = &image;
    FocusLook(b);
    Label(scene, o, caption, 20.0f);
    return b;
}

} // namespace

void BuildUiDemoScene(engine::Scene& scene)
{
    // Opens a batch that EndBatch closes near the end; an early return between them would leave it
    // open.
    scene.BeginBatch();
    GameObject& esObject = scene.CreateObject("EventSystem");
    engine::EventSystem& events = esObject.AddComponent<engine::EventSystem>();

    GameObject& root = scene.CreateObject("UiDemoCanvas");
    engine::Canvas& canvas = root.AddComponent<engine::Canvas>();
    canvas.scaleMode = engine::CanvasScaleMode::ScaleWithScreenSize;
    canvas.referenceResolution = REFERENCE_SIZE;

    GameObject& panel = scene.CreateObject("Panel", &root);
    // An inset of 20 leaves 1240 by 680 of the 1280 by 720 reference size. The boxes placed on the
    // panel must fit in that: the status line ends at 620 + 40 = 660.
    panel.AddComponent<engine::RectTransform>().Stretch(20.0f, 20.0f, 20.0f, 20.0f);
    panel.AddComponent<engine::Image>().color = PANEL;

    GameObject& title = Box(scene, "Title", panel, {40, 20}, {600, 50});
    Label(scene, title, "Varnholt - <color=#FFC83C>UI</color> demo", 32.0f, engine::TextAnchor::MiddleLeft);
    GameObject& status = Box(scene, "Status", panel, {40, 620}, {1100, 40});
    engine::Text& statusText =
        Label(scene, status, "Use the arrows or the pad; Enter presses.", 20.0f, engine::TextAnchor::MiddleLeft);
    // The listeners run long after this function has returned, so they keep a handle instead of a
    // reference. If the text has been destroyed, the message is simply dropped.
    engine::Handle<engine::Text> statusHandle(&statusText);
    auto say = [statusHandle](const std::string& line)
    {
        if (engine::Text* t = statusHandle.Get())
            t->text = line;
    };

    // Menu column.
    GameObject& menu = Box(scene, "Menu", panel, {40, 100}, {260, 220});
    // The layout group places the buttons, which is why they are created at {0, 0}. Three of 60
    // with two gaps of 12 need 204 of the menu's 220.
    auto& column = menu.AddComponent<engine::VerticalLayoutGroup>();
    column.spacing = 12.0f;
    column.childControlWidth = true;
    engine::Button& play = MakeButton(scene, "PlayButton", menu, {0, 0}, {260, 60}, "Play");
    engine::Button& options = MakeButton(scene, "OptionsButton", menu, {0, 0}, {260, 60}, "Options");
    engine::Button& quit = MakeButton(scene, "QuitButton", menu, {0, 0}, {260, 60}, "Quit");
    // Each listener copies say, because the local variable is gone by the time a button is
    // pressed.
    play.onClick.AddListener([say] { say("Play pressed"); });
    options.onClick.AddListener([say] { say("Options pressed"); });
    quit.onClick.AddListener([say] { say("Quit pressed (the demo stays open)"); });

    // Volume slider with fill and handle.
    GameObject& volume = Box(scene, "Volume", panel, {360, 110}, {360, 30});
    engine::Image& track = volume.AddComponent<engine::Image>();
    track.color = Color::Rgba8(30, 50, 80);
    engine::Slider& slider = volume.AddComponent<engine::Slider>();
    slider.targetGraphic = &track;
    FocusLook(slider);
    GameObject& fill = scene.CreateObject("Fill", &volume);
    fill.AddComponent<engine::RectTransform>().Stretch();
    fill.AddComponent<engine::Image>().color = Color::Rgba8(80, 160, 220);
    GameObject& handle = scene.CreateObject("Handle", &volume);
    auto& handleRect = handle.AddComponent<engine::RectTransform>();
    handleRect.sizeDelta = {16.0f, 0.0f};
    handle.AddComponent<engine::Image>().color = INK;
    slider.fillRect = fill.GetComponent<engine::RectTransform>();
    slider.handleRect = &handleRect;
    // The maximum and whole-number mode are set before the value, so that 7 is taken against the
    // new range. The value is set quietly and before the listener is added, which keeps the
    // opening hint in the status line.
    slider.SetMaxValue(10.0f);
    slider.SetWholeNumbers(true);
    slider.SetValueWithoutNotify(7.0f);
    // Rounding to an integer first gives "Volume 7"; a float passed to to_string would give
    // "7.000000".
    slider.onValueChanged.AddListener([say](float v) { say("Volume " + std::to_string(std::lround(v))); });

    // Rumble toggle with a check mark.
    GameObject& rumble = Box(scene, "Rumble", panel, {360, 170}, {50, 50});
    engine::Image& box = rumble.AddComponent<engine::Image>();
    box.color = WIDGET;
    engine::Toggle& toggle = rumble.AddComponent<engine::Toggle>();
    toggle.targetGraphic = &box;
    FocusLook(toggle);
    GameObject& check = scene.CreateObject("Checkmark", &rumble);
    // Insets of 10 leave a mark of 30 by 30 inside the box of 50.
    check.AddComponent<engine::RectTransform>().Stretch(10.0f, 10.0f, 10.0f, 10.0f);
    engine::Image& mark = check.AddComponent<engine::Image>();
    mark.color = INK;
    toggle.graphic = &mark;
    toggle.SetIsOnWithoutNotify(true);
    GameObject& rumbleLabel = Box(scene, "RumbleLabel", panel, {420, 170}, {200, 50});
    Label(scene, rumbleLabel, "Rumble", 20.0f, engine::TextAnchor::MiddleLeft);
    toggle.onValueChanged.AddListener([say](bool on) { say(on ? "Rumble on" : "Rumble off"); });

    // Name field.
    GameObject& fieldObject = Box(scene, "NameField", panel, {360, 250}, {360, 50});
    engine::Image& fieldBack = fieldObject.AddComponent<engine::Image>();
    fieldBack.color = WIDGET;
    engine::InputField& field = fieldObject.AddComponent<engine::InputField>();
    field.targetGraphic = &fieldBack;
    FocusLook(field);
    field.characterLimit = 16;
    // The typed text and the hint cover the same area, and the hint is set to half opacity to look
    // fainter.
    engine::Text& fieldText = Label(scene, fieldObject, "", 20.0f, engine::TextAnchor::MiddleLeft);
    engine::Text& hint = Label(scene, fieldObject, "Captain's name", 20.0f, engine::TextAnchor::MiddleLeft);
    hint.color = INK.WithAlpha(0.5f);
    // Label names its objects "Text", so the second one is renamed to tell the two apart.
    hint.GetObject().SetName("Placeholder");
    field.textComponent = &fieldText;
    field.placeholder = &hint;
    field.onSubmit.AddListener([say](const std::string& name) { say("Welcome aboard, " + name); });

    // Scrolling list of ports.
    GameObject& view = Box(scene, "Scroll View", panel, {780, 100}, {360, 480});
    view.AddComponent<engine::Image>().color = Color::Rgba8(12, 22, 38);
    engine::ScrollRect& scroll = view.AddComponent<engine::ScrollRect>();
    GameObject& viewport = scene.CreateObject("Viewport", &view);
    auto& viewportRect = viewport.AddComponent<engine::RectTransform>();
    viewportRect.Stretch(8.0f, 8.0f, 8.0f, 8.0f);
    // The content is 12 × 50 = 600 high but the viewport only 480 - 16 = 464, so rows outside it
    // have to be clipped.
    viewportRect.clipChildren = true;
    GameObject& content = scene.CreateObject("Content", &viewport);
    auto& contentRect = content.AddComponent<engine::RectTransform>();
    // The width is the view's 360 less the two insets of 8. The height allows a gap after every
    // row, 6 more than the rows and the gaps between them need.
    contentRect.SetFixed({0.0f, 1.0f}, {0.0f, 0.0f}, {344.0f, LIST_ROWS * (ROW_HEIGHT + 6.0f)}, {0.0f, 1.0f});
    auto& list = content.AddComponent<engine::VerticalLayoutGroup>();
    list.spacing = 6.0f;
    list.childControlWidth = true;
    for (int i = 0; i < LIST_ROWS; ++i)
    {
        // Captions count from 1 while object names count from 0. The listener copies the caption
        // because it lives for one pass of the loop only.
        const std::string port = "Port " + std::to_string(i + 1);
        engine::Button& row = MakeButton(scene, "Row" + std::to_string(i), content, {0, 0}, {344, ROW_HEIGHT}, port);
        row.onClick.AddListener([say, port] { say(port + " chosen"); });
    }
    scroll.viewport = &viewportRect;
    scroll.content = &contentRect;
    scroll.horizontal = false;

    // Explicit links where the nearest-neighbour search would cut across the screen; the slider
    // keeps left and right for its value, the list rows find each other automatically.
    auto link = [](engine::Selectable& s, engine::Selectable* up, engine::Selectable* down, engine::Selectable* left,
                   engine::Selectable* right)
    {
        s.navigation.mode = engine::NavigationMode::Explicit;
        s.navigation.selectOnUp = up;
        s.navigation.selectOnDown = down;
        s.navigation.selectOnLeft = left;
        s.navigation.selectOnRight = right;
    };
    // The rows are the content's only direct children, so child 0 is the first row. LIST_ROWS must
    // be at least 1, since the pointer is used below without a check.
    engine::Button* firstRow = content.Child(0)->GetComponent<engine::Button>();
    link(play, nullptr, &options, nullptr, &slider);
    link(options, &play, &quit, nullptr, &toggle);
    link(quit, &options, nullptr, nullptr, &field);
    // The slider has no way out sideways, so the player leaves it downwards through the toggle,
    // which leads left to Options and right to the list.
    link(slider, nullptr, &toggle, nullptr, nullptr);
    link(toggle, &slider, &field, &options, firstRow);
    link(field, &toggle, nullptr, &quit, firstRow);
    // Explicit mode replaces the automatic search for this row, so its way down has to be set by
    // hand as well. The check on child 1 covers a list of one row.
    firstRow->navigation.mode = engine::NavigationMode::Explicit;
    firstRow->navigation.selectOnLeft = &toggle;
    if (GameObject* second = content.Child(1))
        firstRow->navigation.selectOnDown = second->GetComponent<engine::Button>();

    events.firstSelectedGameObject = &play.GetObject();
    scene.EndBatch();
    events.SetSelectedGameObject(&play.GetObject()); // the focus is visible from the first frame
}
