/*
 * Builds a key rebinding page in code, object by object, for tests to drive. Small helpers create
 * positioned boxes, stretched containers, labels and buttons, which the builder nests into a
 * column of rows and a swap panel. Each row ties one binding id to a ControlsManager and a key
 * label, while the two panel buttons call back into ControlsMenu. The builder returns handles,
 * through which tests reach the parts afterwards.
 */
#include "tests/input/ControlsPage.h"

#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/services/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "input/CheckControllerType.h"
#include "input/ControlsManager.h"
#include "input/ControlsMenu.h"

namespace testing_support
{
namespace
{

using engine::Color;
using engine::GameObject;
using engine::Vec2;

constexpr float ROW_WIDTH = 520.0f;
// Rows sit 4 units inside this height at top and bottom, so their labels use ROW_HEIGHT - 8, which
// is 48.
constexpr float ROW_HEIGHT = 56.0f;
const Color PAGE = Color::Rgba8(18, 32, 52);
const Color ROW = Color::Rgba8(52, 86, 128);
const Color INK = Color::Rgba8(235, 240, 245);

// Takes offsets measured right and down from the parent's top left corner. Anchor and pivot are
// both {0, 1} and y is negated because UI y grows upwards: {40, 90} becomes position {40, -90}.
GameObject& Box(engine::Scene& scene, const std::string& name, GameObject& parent, Vec2 topLeft, Vec2 size)
{
    GameObject& o = scene.CreateObject(name, &parent);
    o.AddComponent<engine::RectTransform>().SetFixed({0.0f, 1.0f}, {topLeft.x, -topLeft.y}, size, {0.0f, 1.0f});
    return o;
}

GameObject& Stretched(engine::Scene& scene, const std::string& name, GameObject& parent)
{
    GameObject& o = scene.CreateObject(name, &parent);
    o.AddComponent<engine::RectTransform>().Stretch();
    return o;
}

engine::Text& Label(engine::Scene& scene, const std::string& name, GameObject& parent, const std::string& text,
                    Vec2 topLeft, Vec2 size, engine::TextAnchor align)
{
    GameObject& o = Box(scene, name, parent, topLeft, size);
    engine::Text& t = o.AddComponent<engine::Text>();
    t.text = text;
    t.fontSize = 26.0f;
    t.alignment = align;
    t.color = INK;
    // Keeps the text out of pointer hits, so that a click on a caption lands on the button's image
    // behind it.
    t.raycastTarget = false;
    return t;
}

engine::Button& PanelButton(engine::Scene& scene, const std::string& name, GameObject& parent, Vec2 topLeft,
                            const std::string& caption)
{
    GameObject& o = Box(scene, name, parent, topLeft, {200.0f, 50.0f});
    engine::Image& image = o.AddComponent<engine::Image>();
    image.color = ROW;
    engine::Button& b = o.AddComponent<engine::Button>();
    b.targetGraphic = &image;
    Label(scene, "Text", o, caption, {0.0f, 0.0f}, {200.0f, 50.0f}, engine::TextAnchor::MiddleCenter);
    return b;
}

} // namespace

// List order is the order down the page and the index into ControlsPage::rows; the window test
// rebinds entry 0.
std::vector<RowDef> DefaultRows()
{
    return {{"Row_RightFire", "Fire right", RIGHT_FIRE_KEY_ID},
            {"Row_LeftFire", "Fire left", LEFT_FIRE_KEY_ID},
            {"Row_Reload", "Repair", RELOAD_KEY_ID},
            {"Row_Options", "Pause", OPTIONS_KEY_ID},
            {"Row_Score", "Scores", SCORE_KEY_ID}};
}

ControlsPage BuildControlsPage(engine::Scene& scene, const std::vector<RowDef>& rows,
                               const std::function<void(engine::GameObject&)>& onCanvas)
{
    // The key must match listeningForInputObject below. Registration belongs to this scene's game
    // instance, so each instance a test makes gets its own.
    scene.Instance().GetResources().RegisterTemplate(
        BUBBLE_TEMPLATE,
        [](GameObject& root)
        {
            engine::Scene& s = root.GetScene();
            root.AddComponent<engine::RectTransform>().sizeDelta = {180.0f, 40.0f};
            root.AddComponent<engine::Image>().color = Color::Rgba8(255, 200, 60);
            GameObject& text = Stretched(s, "Text", root);
            engine::Text& t = text.AddComponent<engine::Text>();
            t.fontSize = 14.0f;
            t.color = Color::Black();
        });

    ControlsPage page;
    scene.BeginBatch();
    // The window test gives a row the focus through EventSystem::Current, which it dereferences
    // unchecked.
    scene.CreateObject("EventSystem").AddComponent<engine::EventSystem>();
    GameObject& root = scene.CreateObject("MenuCanvas");
    root.SetTag("Canvas");
    root.AddComponent<engine::Canvas>();
    page.tracker = &root.AddComponent<game::CheckControllerType>();
    page.canvas = &root;

    GameObject& categories = Box(scene, "ControlsCategories", root, {40.0f, 20.0f}, {520.0f, 50.0f});
    categories.AddComponent<engine::Image>().color = ROW;
    page.categories = &categories;

    GameObject& menuObject = Box(scene, game::ControlsMenu::OBJECT_NAME, root, {40.0f, 90.0f}, {1200.0f, 600.0f});
    menuObject.AddComponent<engine::Image>().color = PAGE;
    GameObject& keyboard = Stretched(scene, "Keyboard", menuObject);
    GameObject& view = Stretched(scene, "Scroll View", keyboard);
    GameObject& viewport = Stretched(scene, "Viewport", view);
    // The window test compares fixed pixels, x 380 to 570 and y 112 to 166. The first key label
    // starts at x = 40 + 20 + 4 + 320 = 384 and y = 90 + 20 + 4 = 114, so moving any of these
    // offsets means updating that rectangle.
    GameObject& content = Box(scene, "Content", viewport, {20.0f, 20.0f}, {ROW_WIDTH, 560.0f});
    auto& column = content.AddComponent<engine::VerticalLayoutGroup>();
    column.spacing = 8.0f;

    for (std::size_t i = 0; i < rows.size(); ++i)
    {
        // Every frame gets offset zero, since the layout group on the content stacks them 8 apart.
        GameObject& frame = Box(scene, "Frame_" + std::to_string(i), content, {0.0f, 0.0f}, {ROW_WIDTH, ROW_HEIGHT});
        frame.AddComponent<engine::Image>().color = Color{0.4150943f, 0.4150943f, 0.4150943f, 1.0f};
        GameObject& slot = Stretched(scene, "Slot", frame);
        GameObject& row = scene.CreateObject(rows[i].name, &slot);
        row.AddComponent<engine::RectTransform>().Stretch(4.0f, 4.0f, 4.0f, 4.0f);
        engine::Image& back = row.AddComponent<engine::Image>();
        back.color = ROW;
        engine::Button& button = row.AddComponent<engine::Button>();
        button.targetGraphic = &back;
        Label(scene, "Label", row, rows[i].command, {12.0f, 0.0f}, {300.0f, ROW_HEIGHT - 8.0f},
              engine::TextAnchor::MiddleLeft);
        // Starts blank; the row's manager receives a pointer to it as its binding text.
        engine::Text& key =
            Label(scene, "Key", row, "", {320.0f, 0.0f}, {180.0f, ROW_HEIGHT - 8.0f}, engine::TextAnchor::MiddleRight);
        auto& manager = row.AddComponent<game::ControlsManager>();
        manager.m_BindingId = rows[i].bindingId;
        manager.m_BindingText = &key;
        // Both vectors grow together, so index i means the same row in each and in the input list.
        // An empty list leaves both empty.
        page.rows.emplace_back(&manager);
        page.buttons.emplace_back(&button);
    }

    // Starts at x 600, to the right of the rows, which end at 20 + 520 = 540.
    GameObject& confirm = Box(scene, game::ControlsMenu::CONFIRM_PANEL, menuObject, {600.0f, 100.0f}, {560.0f, 240.0f});
    confirm.AddComponent<engine::Image>().color = Color::Rgba8(90, 40, 40);
    Label(scene, game::ControlsMenu::CHANGES_TEXT, confirm, "", {20.0f, 20.0f}, {520.0f, 100.0f},
          engine::TextAnchor::MiddleCenter);
    engine::Button& yes = PanelButton(scene, "Confirm", confirm, {40.0f, 160.0f}, "Swap");
    engine::Button& no = PanelButton(scene, "Cancel", confirm, {320.0f, 160.0f}, "Keep");
    page.confirm = &confirm;
    page.confirmButton = &yes;
    page.cancelButton = &no;

    // The default argument is an empty std::function, and calling that would throw.
    if (onCanvas)
        onCanvas(root);
    auto& menu = menuObject.AddComponent<game::ControlsMenu>();
    menu.listeningForInputObject = BUBBLE_TEMPLATE;
    page.menu = &menu;
    // The listeners capture a handle instead of a pointer, so a click after the menu is gone does
    // nothing.
    engine::Handle<game::ControlsMenu> menuHandle(&menu);
    yes.onClick.AddListener(
        [menuHandle]
        {
            if (auto* m = menuHandle.Get())
                m->ConfirmChange();
        });
    no.onClick.AddListener(
        [menuHandle]
        {
            if (auto* m = menuHandle.Get())
                m->CancelChange();
        });
    scene.EndBatch();
    return page;
}

} // namespace testing_support
