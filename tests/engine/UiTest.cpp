/*
 * Drives UI widgets, layout groups, rich text and the immediate GUI pass through simulated frames,
 * then checks the state, events and draw commands that come out. The fixture-based tests build
 * objects in a scene, change the shared `input` member and call Step(), during which the event
 * system reads that member through its provider. The helpers for mouse, navigation, submit and
 * typing set a value for one frame, step, and reset it, so a later frame does not repeat the
 * action. Positions given by layout groups are read only after a step, which is why those tests
 * step once between building their objects and using them.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Utf8.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/ImGuiPass.h"
#include "engine/ui/Image.h"
#include "engine/ui/ImmediateGuiClient.h"
#include "engine/ui/InputField.h"
#include "engine/ui/KeyboardSource.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "tests/support/HeadlessFixture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace
{

using namespace engine;

// Given to both the canvas and the input in SetUp. The two must agree, because the tests take
// pointer positions from canvas rects and feed them back as screen positions.
constexpr Vec2 SCREEN{800.0f, 600.0f};

// A canvas of 800x600 and an event system reading `input`. Elements are placed by their bottom
// left corner in canvas units (y up), so screen y is 600 minus canvas y.
class UiFixture : public testing_support::HeadlessFixture
{
protected:
    void SetUp() override
    {
        // The base runs first because the lines below already need the scene it gives access to.
        HeadlessFixture::SetUp();
        GameObject& es = GetScene().CreateObject("EventSystem");
        events = &es.AddComponent<EventSystem>();
        // The lambda captures the fixture and returns a copy of `input` at the moment of the call.
        // A test can therefore change `input` between steps without registering the provider
        // again.
        events->SetInputProvider([this] { return input; });
        GameObject& c = GetScene().CreateObject("Canvas");
        canvas = &c.AddComponent<Canvas>();
        canvas->screenSize = SCREEN;
        input.screenSize = SCREEN;
    }

    // A null parent means directly under the canvas. The two zero pairs passed to SetFixed tie the
    // rect to the bottom left corner of its parent, so `bottomLeft` is relative to that parent and
    // not to the screen. The scroll test passes {0, 1} in both places to hang a rect from the top
    // left instead.
    GameObject& MakeRect(const std::string& name, GameObject* parent, Vec2 bottomLeft, Vec2 size)
    {
        GameObject& o = GetScene().CreateObject(name, parent ? parent : &canvas->GetObject());
        RectTransform& r = o.AddComponent<RectTransform>();
        r.SetFixed({0.0f, 0.0f}, bottomLeft, size, {0.0f, 0.0f});
        return o;
    }

    // The Image gives the button something to draw and to be hit, and it is handed over as
    // targetGraphic so that the button's state colours show on it. Under a layout group
    // `bottomLeft` does not matter, since the group places the button on the next step.
    Button& MakeButton(const std::string& name, GameObject* parent, Vec2 bottomLeft, Vec2 size = {100, 40})
    {
        GameObject& o = MakeRect(name, parent, bottomLeft, size);
        Image& image = o.AddComponent<Image>();
        Button& b = o.AddComponent<Button>();
        b.targetGraphic = &image;
        return b;
    }

    // Needs a RectTransform on the same object. The result is in screen pixels: a rect at canvas
    // {600, 20} with size {150, 80} has its centre at canvas {675, 60}, which is screen {675,
    // 540}.
    static Vec2 Center(const Component& c) { return c.GetComponent<RectTransform>()->ScreenCenter(); }

    // One frame with the mouse at a point, optionally pressing or releasing the left button.
    void MouseFrame(Vec2 at, bool press, bool release)
    {
        input.mouse.present = true;
        input.mouse.position = at;
        input.mouse.leftPressed = press;
        input.mouse.leftReleased = release;
        // Held starts with a press, carries over frames that neither press nor release, and ends
        // on release. That carry is what lets the scroll test drag by calling this with both flags
        // false between the press and the release.
        input.mouse.leftHeld = press || (input.mouse.leftHeld && !release);
        Step();
        // Only the two edge flags are reset. Position, presence and held state stay, so the mouse
        // remains where it was during later steps made by other helpers.
        input.mouse.leftPressed = false;
        input.mouse.leftReleased = false;
    }
    // A click takes two frames, since the press and the release are separate edges. Listeners of
    // onClick have run by the time this returns.
    void Click(Vec2 at)
    {
        MouseFrame(at, true, false);
        MouseFrame(at, false, true);
    }
    // One move for one frame. Without the reset to None the next Step() would still carry the
    // direction and could move the focus again.
    void Navigate(MoveDirection dir)
    {
        input.navigation = dir;
        Step();
        input.navigation = MoveDirection::None;
    }
    void Submit()
    {
        input.submit = true;
        Step();
        input.submit = false;
    }
    std::string SelectedName() const
    {
        const GameObject* s = events->CurrentSelectedGameObject();
        return s ? s->Name() : "<none>";
    }

    UiInput input;
    EventSystem* events = nullptr;
    Canvas* canvas = nullptr;
};

TEST_F(UiFixture, ButtonFoundByPathClickedAndTextRead)
{
    GameObject& menu = MakeRect("Menu", nullptr, {0, 0}, {400, 300});
    Button& play = MakeButton("Play", &menu, {50, 100}, {120, 40});
    GameObject& label = MakeRect("Text", &play.GetObject(), {0, 0}, {120, 40});
    label.AddComponent<Text>().text = "Play";
    // The listener holds a reference to the label object, which stays in the scene for the whole
    // test. The new text has markup in it, so the check on PlainText() shows both that the click
    // arrived and that the tags are stripped.
    play.onClick.AddListener([&label] { label.GetComponent<Text>()->text = "<color=magenta>Go</color>"; });
    Step();

    GameObject* found = GetScene().Find("Canvas/Menu/Play");
    ASSERT_NE(found, nullptr);
    // The label covers the whole button, so this press lands on the child text as well. The click
    // must still reach the button under it.
    Click(Center(*found->GetComponent<Button>()));

    const Text* text = GetScene().Find("Canvas/Menu/Play/Text")->GetComponent<Text>();
    EXPECT_EQ(text->PlainText(), "Go");
    EXPECT_EQ(SelectedName(), "Play"); // a click focuses what it pressed
}

TEST_F(UiFixture, PadNavigatesGridWithAutomaticAndExplicitNeighbours)
{
    // 3x3 grid laid out by a grid group; b11 cannot be used.
    GameObject& grid = MakeRect("Grid", nullptr, {100, 100}, {320, 320});
    // Three cells of 100 with two gaps of 10 make 320, exactly the size of the grid rect in both
    // directions.
    auto& layout = grid.AddComponent<GridLayoutGroup>();
    layout.constraint = GridConstraint::FixedColumnCount;
    layout.constraintCount = 3;
    layout.cellSize = {100, 100};
    layout.spacing = {10, 10};
    std::vector<Button*> b;
    // Creation order is child order, and the grid fills row by row, so b[row * 3 + col] is the
    // button named after that row and column. The lookup below and the fixed indices in the setup
    // functions depend on this order.
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            b.push_back(&MakeButton("b" + std::to_string(row) + std::to_string(col), &grid, {0, 0}));
    auto at = [&](int row, int col) { return b[static_cast<std::size_t>(row * 3 + col)]; };
    at(1, 1)->SetInteractable(false);
    Step();

    struct Case
    {
        const char* name;
        int fromRow, fromCol;
        MoveDirection dir;
        const char* want;
        void (*setup)(std::vector<Button*>&);
    };
    auto explicitJump = [](std::vector<Button*>& v)
    {
        v[0]->navigation.mode = NavigationMode::Explicit;
        v[0]->navigation.selectOnRight = v[2]; // b00 -> b02; down left unset
    };
    // b11 needs an Explicit link of its own: the search does not stop at an unusable target but
    // goes on from it in the same direction, here along its selectOnRight to b12.
    auto explicitThroughDisabled = [](std::vector<Button*>& v)
    {
        v[6]->navigation.mode = NavigationMode::Explicit;
        v[6]->navigation.selectOnRight = v[4]; // b20 -> b11 (not usable) -> b12
        v[4]->navigation.mode = NavigationMode::Explicit;
        v[4]->navigation.selectOnRight = v[5];
    };
    // Columns are the start cell, the direction and the button expected to hold the focus
    // afterwards. For example, down from b01 would meet b11, which is disabled, so b21 gets the
    // focus; right from b22 finds nothing and the focus stays, with no wrap to the start of the
    // row.
    const Case cases[] = {
        {"auto right", 0, 0, MoveDirection::Right, "b01", nullptr},
        {"auto down", 0, 0, MoveDirection::Down, "b10", nullptr},
        {"auto down skips disabled", 0, 1, MoveDirection::Down, "b21", nullptr},
        {"auto right skips disabled", 1, 0, MoveDirection::Right, "b12", nullptr},
        {"auto up from bottom", 2, 2, MoveDirection::Up, "b12", nullptr},
        {"auto edge keeps focus", 2, 2, MoveDirection::Right, "b22", nullptr},
        {"auto top edge keeps focus", 0, 2, MoveDirection::Up, "b02", nullptr},
        {"explicit jump", 0, 0, MoveDirection::Right, "b02", explicitJump},
        {"explicit unset keeps focus", 0, 0, MoveDirection::Down, "b00", explicitJump},
        {"explicit passes over disabled", 2, 0, MoveDirection::Right, "b12", explicitThroughDisabled},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Links set by an earlier case would otherwise leak into later ones, so the reset has to
        // come before the setup. The selection is also set anew for each case because the previous
        // one may have moved it.
        for (Button* x : b)
            x->navigation = Navigation{};
        if (c.setup)
            c.setup(b);
        events->SetSelectedGameObject(&at(c.fromRow, c.fromCol)->GetObject());
        Navigate(c.dir);
        EXPECT_EQ(SelectedName(), c.want);
    }

    // Submit presses the focused button; a disabled one never becomes focused by navigation.
    int clicks = 0;
    at(1, 2)->onClick.AddListener([&] { ++clicks; });
    events->SetSelectedGameObject(&at(1, 2)->GetObject());
    Submit();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(at(1, 2)->CurrentSelectionState(), SelectionState::Selected);
    EXPECT_EQ(at(1, 1)->CurrentSelectionState(), SelectionState::Disabled);
}

TEST_F(UiFixture, FirstNavigationSelectsTheFirstSelected)
{
    Button& a = MakeButton("A", nullptr, {10, 10});
    MakeButton("B", nullptr, {200, 10});
    events->firstSelectedGameObject = &a.GetObject();
    Step();
    // Naming a first selected object does not focus it. The first move is spent on focusing A and
    // goes no further; the second move travels from A to B.
    EXPECT_EQ(SelectedName(), "<none>");
    Navigate(MoveDirection::Right);
    EXPECT_EQ(SelectedName(), "A");
    Navigate(MoveDirection::Right);
    EXPECT_EQ(SelectedName(), "B");
}

TEST_F(UiFixture, CanvasGroupSwitchesAWholePanel)
{
    Button& outside = MakeButton("Outside", nullptr, {10, 500});
    GameObject& panel = MakeRect("Panel", nullptr, {0, 0}, {800, 400});
    CanvasGroup& group = panel.AddComponent<CanvasGroup>();
    Button& one = MakeButton("One", &panel, {10, 10});
    Button& two = MakeButton("Two", &panel, {200, 10});
    int clicks = 0;
    two.onClick.AddListener([&] { ++clicks; });
    Step();

    group.interactable = false;
    group.alpha = 0.5f;
    // The group's values are plain fields, and the children are checked after one step with the
    // new values.
    Step();
    EXPECT_FALSE(one.IsInteractable());
    EXPECT_FALSE(two.IsInteractable());
    EXPECT_EQ(two.CurrentSelectionState(), SelectionState::Disabled);
    // The group's alpha multiplies the tint of the button's state: with 0.5 the drawn alpha is
    // half of the disabled colour's alpha.
    EXPECT_FLOAT_EQ(two.targetGraphic->DrawnColor().a, two.colors.disabledColor.a * 0.5f);
    Click(Center(two));
    EXPECT_EQ(clicks, 0);
    events->SetSelectedGameObject(&outside.GetObject());
    Navigate(MoveDirection::Down); // the panel's buttons are below, but switched off
    EXPECT_EQ(SelectedName(), "Outside");

    group.interactable = true;
    Step();
    Click(Center(two));
    EXPECT_EQ(clicks, 1);
    // The click just made left the focus on Two, so a move to the left leads to One. This also
    // shows that navigation into the panel works again.
    Navigate(MoveDirection::Left);
    EXPECT_EQ(SelectedName(), "One");

    // A group that does not block raycasts lets the pointer through to the world.
    group.blocksRaycasts = false;
    Click(Center(two));
    EXPECT_EQ(clicks, 1);
    // The mouse still rests on Two after the click. The earlier count of 1 must not have grown,
    // and the pointer must count as being over nothing even though the button is drawn there.
    EXPECT_FALSE(events->IsPointerOverGameObject(MOUSE_POINTER_ID));
}

// Counts presses that reach the world, the way a touch-steered ship asks each frame.
class WorldTouches : public Component
{
public:
    // Relies on a current event system, which the fixture provides. It looks only at the frame in
    // which a touch begins or the button goes down, so a held finger counts once. The hit test for
    // that same frame must be known when this runs, or a press on a button would be counted here
    // too.
    void OnUpdate(float) override
    {
        EventSystem* events = EventSystem::Current(Instance());
        for (const UiTouch& t : events->CurrentInput().touches)
            if (t.phase == UiTouchPhase::Began && !events->IsPointerOverGameObject(t.id))
                ++worldTouches;
        const UiMouse& m = events->CurrentInput().mouse;
        if (m.present && m.leftPressed && !events->IsPointerOverGameObject(MOUSE_POINTER_ID))
            ++worldClicks;
    }
    int worldTouches = 0;
    int worldClicks = 0;
};

TEST_F(UiFixture, PressOverUiIsNotATouchOnTheWorld)
{
    Button& fire = MakeButton("Fire", nullptr, {600, 20}, {150, 80});
    GameObject& decoration = MakeRect("Decoration", nullptr, {0, 300}, {800, 50});
    decoration.AddComponent<Image>().raycastTarget = false; // drawn, but lets presses through
    int clicks = 0;
    fire.onClick.AddListener([&] { ++clicks; });
    WorldTouches& world = GetScene().CreateObject("Ship").AddComponent<WorldTouches>();
    Step();

    const Vec2 onButton = Center(fire);
    // These two points are written directly in screen pixels. {200, 100} is canvas {200, 500},
    // clear of both rects, while the decoration spans canvas y 300 to 350, which is screen y 250
    // to 300 with its middle at 275.
    const Vec2 onSea{200, 100};
    const Vec2 onDecoration{400, 275};

    // Two fingers at once: one on the button, one on the sea.
    input.touches = {{3, UiTouchPhase::Began, onButton}, {4, UiTouchPhase::Began, onSea}};
    // Hits are kept per finger id: finger 3 is over the button and finger 4 is not, in the same
    // frame, so only finger 4 reaches the world.
    Step();
    EXPECT_TRUE(events->IsPointerOverGameObject(3));
    EXPECT_FALSE(events->IsPointerOverGameObject(4));
    EXPECT_EQ(world.worldTouches, 1);
    input.touches = {{3, UiTouchPhase::Ended, onButton}, {4, UiTouchPhase::Ended, onSea}};
    Step();
    // Touches are not reset by a helper, so they are cleared by hand. The extra step lets the
    // event system see that finger 3 no longer exists and drop what it was over.
    input.touches.clear();
    Step();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(events->IsPointerOverGameObject(3)); // the finger is gone

    MouseFrame(onButton, true, false);
    EXPECT_TRUE(events->IsPointerOverGameObject(MOUSE_POINTER_ID));
    MouseFrame(onButton, false, true);
    MouseFrame(onDecoration, true, false);
    EXPECT_FALSE(events->IsPointerOverGameObject(MOUSE_POINTER_ID));
    MouseFrame(onDecoration, false, true);
    // Of the two mouse presses only the one on the decoration counts for the world. The one on the
    // button raises `clicks` from 1, left by the finger, to 2.
    EXPECT_EQ(world.worldClicks, 1);
    EXPECT_EQ(world.worldTouches, 1);
    EXPECT_EQ(clicks, 2);
}

TEST_F(UiFixture, ClickListenersAddedRemovedReplacedAndInvoked)
{
    Button& button = MakeButton("Buy", nullptr, {100, 100});
    std::vector<std::string> calls;
    const ListenerId a = button.onClick.AddListener([&] { calls.push_back("a"); });
    button.onClick.AddListener([&] { calls.push_back("b"); });
    Step();

    Click(Center(button));
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));

    calls.clear();
    // The id works once: the first removal reports true, a second with the same id reports false
    // and leaves the other listener in place.
    EXPECT_TRUE(button.onClick.RemoveListener(a));
    EXPECT_FALSE(button.onClick.RemoveListener(a));
    button.onClick.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"b"}));

    calls.clear();
    // SetListener drops every listener present, here "b", and leaves the new one alone in the
    // list. AddListener would have kept "b".
    button.onClick.SetListener([&] { calls.push_back("c"); });
    EXPECT_EQ(button.onClick.ListenerCount(), 1u);
    Click(Center(button));
    EXPECT_EQ(calls, (std::vector<std::string>{"c"}));

    // A listener that removes the next one: the removed one is not called.
    calls.clear();
    // Declared before the first listener because that lambda captures it by reference. The real id
    // is stored only after the second listener is added, and is read later, when Invoke() runs the
    // first one.
    ListenerId second = 0;
    button.onClick.SetListener(
        [&]
        {
            calls.push_back("first");
            button.onClick.RemoveListener(second);
        });
    second = button.onClick.AddListener([&] { calls.push_back("second"); });
    button.onClick.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));

    // Press and release must both be on the button; a disabled one ignores players, not code.
    calls.clear();
    button.onClick.SetListener([&] { calls.push_back("click"); });
    MouseFrame(Center(button), true, false);
    // Two half clicks: pressed on the button and released off it, then pressed off it and released
    // on it. Screen {700, 500} is well away from the button, which spans x 100 to 200, and neither
    // pair may call the listener.
    MouseFrame({700, 500}, false, true);
    MouseFrame({700, 500}, true, false);
    MouseFrame(Center(button), false, true);
    EXPECT_TRUE(calls.empty());
    button.SetInteractable(false);
    Click(Center(button));
    EXPECT_TRUE(calls.empty());
    // Invoke() does not ask whether the button is interactable; that test applies to pointer input
    // only. Code that calls it has to check for itself if it cares.
    button.onClick.Invoke();
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(UiFixture, ButtonPointerDownAndUpEvents)
{
    Button& fire = MakeButton("LeftFire", nullptr, {100, 100});
    std::vector<std::string> seen;
    fire.onPointerDown.AddListener([&](const UiEventData&) { seen.push_back("down"); });
    fire.onPointerUp.AddListener([&](const UiEventData&) { seen.push_back("up"); });
    Step();
    // Press and release are split into two frames so that the state between them can be seen: the
    // down event has fired, the up event has not, and the button reports Pressed.
    MouseFrame(Center(fire), true, false);
    EXPECT_EQ(seen, (std::vector<std::string>{"down"}));
    EXPECT_EQ(fire.CurrentSelectionState(), SelectionState::Pressed);
    MouseFrame(Center(fire), false, true);
    EXPECT_EQ(seen, (std::vector<std::string>{"down", "up"}));
}

TEST_F(UiFixture, SliderWholeStepsBoundsAndSilentSet)
{
    struct Case
    {
        float min, max;
        bool whole;
        float set;
        float want;
    };
    // Values are rounded when whole numbers are on and clamped to the bounds: 3.4 gives 3 and 3.6
    // gives 4, 42 stops at 10, and 1 in the range 2 to 4 becomes 2.
    const Case cases[] = {
        {0, 10, true, 3.4f, 3.0f},  {0, 10, true, 3.6f, 4.0f},   {0, 10, true, 42.0f, 10.0f},
        {0, 10, true, -5.0f, 0.0f}, {0, 1, false, 0.25f, 0.25f}, {2, 4, false, 1.0f, 2.0f},
    };
    GameObject& bar = MakeRect("Volume", nullptr, {100, 100}, {200, 20});
    bar.AddComponent<Image>(); // the bar takes the pointer
    Slider& slider = bar.AddComponent<Slider>();
    // One slider goes through all cases, so bounds and rounding are set before the value.
    // Otherwise the value would be judged by the range of the case before.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.set);
        slider.SetMinValue(c.min);
        slider.SetMaxValue(c.max);
        slider.SetWholeNumbers(c.whole);
        slider.SetValue(c.set);
        EXPECT_FLOAT_EQ(slider.Value(), c.want);
    }

    slider.SetMinValue(0);
    slider.SetMaxValue(10);
    slider.SetWholeNumbers(true);
    // Set before the listener is added, so `told` starts empty and holds only what the later calls
    // report.
    slider.SetValue(8);
    std::vector<float> told;
    slider.onValueChanged.AddListener([&](float v) { told.push_back(v); });
    slider.SetValueWithoutNotify(5.0f);
    EXPECT_FLOAT_EQ(slider.Value(), 5.0f);
    EXPECT_TRUE(told.empty());
    slider.SetValue(5.0f); // unchanged: nothing to say
    EXPECT_TRUE(told.empty());
    // Lowering the maximum to 3 pulls the value down from 5 and reports it once, as SetValue
    // would. Code that changes bounds must therefore expect onValueChanged to fire.
    slider.SetMaxValue(3.0f); // the value has to follow the new bound
    EXPECT_EQ(told, (std::vector<float>{3.0f}));

    // Left and right on a focused horizontal slider step the value.
    slider.SetMaxValue(10.0f);
    events->SetSelectedGameObject(&slider.GetObject());
    Navigate(MoveDirection::Right);
    // Raising the maximum back to 10 left the value at 3, and one move adds 1 in whole number
    // mode.
    EXPECT_FLOAT_EQ(slider.Value(), 4.0f);
    // A click at three quarters of the bar.
    Click(slider.GetComponent<RectTransform>()->ScreenCorners()[0] + Vec2{150.0f, -10.0f});
    // Corner 0 is the bottom left, at screen {100, 500}, so the click lands at {250, 490}, halfway
    // up the bar. That is 150 of 200 pixels, or 0.75 of the range 0 to 10, which is 7.5 and rounds
    // to 8.
    EXPECT_FLOAT_EQ(slider.Value(), 8.0f);
}

class InputFieldFixture : public UiFixture
{
protected:
    // Builds a field with a separate text for the typed content and one for the hint. Both are
    // children of the field and cover it, so clicks aimed at its centre pass over them as well.
    void SetUp() override
    {
        UiFixture::SetUp();
        GameObject& o = MakeRect("InputField", nullptr, {100, 300}, {300, 40});
        o.AddComponent<Image>();
        field = &o.AddComponent<InputField>();
        GameObject& label = MakeRect("Text", &o, {0, 0}, {300, 40});
        field->textComponent = &label.AddComponent<Text>();
        GameObject& hint = MakeRect("Placeholder", &o, {0, 0}, {300, 40});
        Text& hintText = hint.AddComponent<Text>();
        hintText.text = "E-mail";
        field->placeholder = &hintText;
        // The text and the hint are assigned as plain fields after the component was added, so the
        // label has to be refreshed by hand before the first step.
        field->ForceLabelUpdate();
        Step();
    }
    // Sends text and keys in the same frame. The text is applied before the keys, as the submit
    // test shows: "hi" together with Enter ends the edit with "hi" already stored. The field must
    // be focused for this to have an effect.
    void Type(std::string text, std::vector<UiEditKey> keys = {})
    {
        input.typedText = std::move(text);
        input.editKeys = std::move(keys);
        Step();
        input.typedText.clear();
        input.editKeys.clear();
    }
    std::string Label() const { return field->textComponent->text; }

    InputField* field = nullptr;
};

TEST_F(InputFieldFixture, Utf8EditingByCodePointWithLimitAndCaret)
{
    field->characterLimit = 5;
    Click(Center(*field));
    ASSERT_TRUE(field->IsFocused());
    EXPECT_TRUE(events->IsEditingText());
    EXPECT_TRUE(field->placeholder->IsEnabled());

    // Four code points but ten bytes in UTF-8. Text, caret and limit all count code points;
    // counted in bytes, this input would already be over the limit of 5.
    Type("é日本ß");
    EXPECT_EQ(field->GetText(), "é日本ß");
    EXPECT_EQ(field->CaretPosition(), 4);
    EXPECT_FALSE(field->placeholder->IsEnabled());
    Type("xyz"); // only one more fits
    EXPECT_EQ(field->GetText(), "é日本ßx");
    EXPECT_EQ(field->CodePointCount(), 5);

    struct Step_
    {
        UiEditKey key;
        const char* text;
        int caret;
    };
    // The rows build on each other, so their order matters. From caret 5, two Lefts lead to 3,
    // Backspace removes the code point before the caret and gives caret 2, and Delete then removes
    // the one after it without moving. Backspace at the start, and Delete and Right at the end,
    // change nothing.
    const Step_ steps[] = {
        {UiEditKey::Left, "é日本ßx", 4}, {UiEditKey::Left, "é日本ßx", 3}, {UiEditKey::Backspace, "é日ßx", 2},
        {UiEditKey::Delete, "é日x", 2},  {UiEditKey::Home, "é日x", 0},    {UiEditKey::Backspace, "é日x", 0},
        {UiEditKey::Delete, "日x", 0},   {UiEditKey::End, "日x", 2},      {UiEditKey::Delete, "日x", 2},
        {UiEditKey::Right, "日x", 2},
    };
    for (const Step_& s : steps)
    {
        SCOPED_TRACE(s.text);
        Type("", {s.key});
        EXPECT_EQ(field->GetText(), s.text);
        EXPECT_EQ(field->CaretPosition(), s.caret);
        EXPECT_EQ(field->textComponent->caretIndex, s.caret); // the drawn caret follows
        EXPECT_TRUE(utf8::IsValid(field->GetText()));
    }
    Type("", {UiEditKey::Home});
    Type("ß");
    EXPECT_EQ(field->GetText(), "ß日x");
    EXPECT_EQ(Label(), "ß日x");

    // A limit set later cuts text set from code to whole code points.
    field->SetText("日本語テキスト");
    // Seven code points go in and the limit of 5 keeps the first five. Text set by code is bound
    // by the limit just like typed text.
    EXPECT_EQ(field->GetText(), "日本語テキ");

    // The caret is a bar drawn with the label while editing, and gone once editing ends.
    DrawList focusedLabel;
    field->textComponent->Draw(focusedLabel);
    // One command for the single text run and one for the caret bar. The size is asserted, not
    // just expected, because the next line indexes the second command.
    ASSERT_EQ(focusedLabel.Size(), 2u);
    EXPECT_EQ(focusedLabel.Commands()[1].kind, DrawKind::Polygon);
    field->DeactivateInputField();
    // A caret index of -1 means no caret, which is why the label now draws only its text run.
    EXPECT_EQ(field->textComponent->caretIndex, -1);
    DrawList idleLabel;
    field->textComponent->Draw(idleLabel);
    EXPECT_EQ(idleLabel.Size(), 1u);
}

TEST_F(InputFieldFixture, PasswordMaskingAndReveal)
{
    field->SetContentType(InputContentType::Password);
    field->SetText("pä日ss");
    // One star for each code point: the five characters take eight bytes, yet the mask is five
    // long.
    EXPECT_EQ(Label(), "*****");
    // inputType is a plain field, so assigning it does not refresh the label; the
    // ForceLabelUpdate() call below does. The stored text is the same before and after, only its
    // display changes.
    field->inputType = InputType::Standard; // the reveal eye
    field->ForceLabelUpdate();
    EXPECT_EQ(Label(), "pä日ss");
    // Changing the content type masks the label again, undoing the reveal above, and also limits
    // typing to digits: "12a3" keeps "123".
    field->SetContentType(InputContentType::Pin);
    field->SetText("");
    field->TypeText("12a3");
    EXPECT_EQ(field->GetText(), "123");
    EXPECT_EQ(Label(), "***");
}

TEST_F(InputFieldFixture, ContentTypesFilterTypedText)
{
    struct Case
    {
        InputContentType type;
        const char* typed;
        const char* want;
    };
    // Characters that do not fit are skipped and the rest still go in. An integer takes a minus
    // only at the front, so "-12-3.4" becomes "-1234"; a decimal keeps its first point and an
    // address its first @. The name keeps both spaces around the dropped 2, and even the standard
    // type drops tabs and line breaks.
    const Case cases[] = {
        {InputContentType::Standard, "a b<c>", "a b<c>"},
        {InputContentType::IntegerNumber, "-12-3.4", "-1234"},
        {InputContentType::DecimalNumber, "3.1.4", "3.14"},
        {InputContentType::Alphanumeric, "ab_1 é", "ab1"},
        {InputContentType::EmailAddress, "jo é@x@y.fr", "jo@xy.fr"},
        {InputContentType::Name, "Zoé 2 O'Neil", "Zoé  O'Neil"},
        {InputContentType::Standard, "tab\there\nnl", "tabherenl"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.typed);
        // The type comes first so its filter is in force, then the field is emptied so that
        // nothing from the previous case remains. TypeText works here although the field was never
        // clicked or focused.
        field->SetContentType(c.type);
        field->SetText("");
        field->TypeText(c.typed);
        EXPECT_EQ(field->GetText(), c.want);
    }
}

TEST_F(InputFieldFixture, MalformedUtf8IsDroppedWithAWarningNeverStored)
{
    Click(Center(*field));
    // The literals are joined with + because b and c are hex digits: written straight after \xC3
    // or \xFF they would be read as part of the escape. Each broken sequence is dropped on its own
    // and the letters around it survive, giving "abc".
    Type(std::string("a\xC3") + "b\xE6\x97" + "\xFF" + "c\xED\xA0\x80"); // cut, stray, surrogate
    EXPECT_EQ(field->GetText(), "abc");
    EXPECT_TRUE(utf8::IsValid(field->GetText()));
    EXPECT_GE(Logs().Count(LogLevel::Warning, "ui", "malformed"), 1u);
    // Text set by code goes through the same filtering as typed text. No split is needed here,
    // since o is not a hex digit.
    field->SetText("\xC0\xAFok"); // an overlong '/'
    EXPECT_EQ(field->GetText(), "ok");
}

TEST_F(InputFieldFixture, SubmitEndEditAndEscapeRestores)
{
    std::vector<std::string> seen;
    field->onSubmit.AddListener([&](const std::string& t) { seen.push_back("submit:" + t); });
    field->onEndEdit.AddListener([&](const std::string& t) { seen.push_back("end:" + t); });
    Click(Center(*field));
    Type("hi", {UiEditKey::Enter});
    EXPECT_FALSE(field->IsFocused());
    // Enter fires the end event before the submit event, both with the final text. It closes the
    // edit but leaves the field selected, which is what lets the Submit() below open it again.
    EXPECT_EQ(seen, (std::vector<std::string>{"end:hi", "submit:hi"}));
    EXPECT_EQ(SelectedName(), "InputField"); // still focused for navigation

    seen.clear();
    Submit(); // opens it again
    ASSERT_TRUE(field->IsFocused());
    // Escape goes back to the text held when this edit began, so the typed "gh" is lost. The end
    // event then carries the restored "hi", and there is no submit event.
    Type("gh", {UiEditKey::Escape});
    EXPECT_EQ(field->GetText(), "hi");
    EXPECT_TRUE(field->wasCanceled);
    EXPECT_EQ(seen, (std::vector<std::string>{"end:hi"}));

    // Clicking elsewhere ends the edit too.
    seen.clear();
    Submit();
    Type("!");
    // An empty corner of the screen, far from the field. Unlike Escape, losing the focus this way
    // keeps the typed text, so the end event reports "hi!".
    Click({790, 10});
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(seen, (std::vector<std::string>{"end:hi!"}));
    EXPECT_FALSE(events->IsEditingText());
}

TEST_F(UiFixture, LayoutGroupsPlaceChildren)
{
    // Vertical: padding 10 all round, spacing 5, children keep their heights, fill the width.
    GameObject& column = MakeRect("Column", nullptr, {0, 0}, {200, 300});
    auto& v = column.AddComponent<VerticalLayoutGroup>();
    v.padding = {10, 10, 10, 10};
    v.spacing = 5;
    v.childControlWidth = true;
    GameObject& r0 = MakeRect("R0", &column, {0, 0}, {50, 40});
    GameObject& r1 = MakeRect("R1", &column, {0, 0}, {50, 60});
    // An inactive child takes no room and no spacing. If it did, R2 would start at 485 instead of
    // 420.
    MakeRect("Hidden", &column, {0, 0}, {50, 60}).SetActive(false);
    GameObject& r2 = MakeRect("R2", &column, {0, 0}, {50, 20});

    // Horizontal, centred on the cross axis.
    GameObject& row = MakeRect("Row", nullptr, {300, 0}, {300, 100});
    auto& h = row.AddComponent<HorizontalLayoutGroup>();
    h.spacing = 10;
    h.childAlignment = TextAnchor::MiddleLeft;
    GameObject& c0 = MakeRect("C0", &row, {0, 0}, {50, 20});
    GameObject& c1 = MakeRect("C1", &row, {0, 0}, {70, 40});

    // Grid of 3 fixed columns, 7 children.
    GameObject& grid = MakeRect("Grid", nullptr, {0, 300}, {400, 300});
    auto& g = grid.AddComponent<GridLayoutGroup>();
    g.constraint = GridConstraint::FixedColumnCount;
    g.constraintCount = 3;
    g.cellSize = {50, 30};
    g.spacing = {4, 6};
    // The first value is the left padding and the third the top, as the checks below show: the
    // first cell starts at {2, 8}.
    g.padding = {2, 0, 8, 0};
    std::vector<GameObject*> cells;
    for (int i = 0; i < 7; ++i)
        cells.push_back(&MakeRect("Cell" + std::to_string(i), &grid, {0, 0}, {1, 1}));
    Step();

    // Corner 1 is the top left in screen pixels, so a larger y lies further down.
    auto topLeft = [](GameObject& o) { return o.GetComponent<RectTransform>()->ScreenCorners()[1]; };
    auto size = [](GameObject& o) { return o.GetComponent<RectTransform>()->Size(); };
    // Column top is screen y 300.
    EXPECT_EQ(topLeft(r0), (Vec2{10, 310}));
    // 310 plus the height 40 of R0 and the spacing 5 gives 355; another 60 and 5 put R2 at 420.
    // The width of 180 is the column's 200 less 10 on each side, replacing the 50 the children
    // were made with.
    EXPECT_EQ(topLeft(r1), (Vec2{10, 355}));
    EXPECT_EQ(topLeft(r2), (Vec2{10, 420}));
    EXPECT_EQ(size(r1), (Vec2{180, 60}));
    EXPECT_EQ(v.RequiredSize(), (Vec2{200, 10 + 40 + 5 + 60 + 5 + 20 + 10}));
    // Row top is screen y 500; children centred in its 100 height.
    EXPECT_EQ(topLeft(c0), (Vec2{300, 540}));
    // Along the row, 300 + 50 + 10 gives 360. Across it, a child of height 40 leaves 60 of the 100
    // free, half of it above, so its top is at 530; the child of height 20 has 40 above it.
    EXPECT_EQ(topLeft(c1), (Vec2{360, 530}));
    // Grid top is screen y 0.
    struct Cell
    {
        int index;
        Vec2 want;
    };
    // The pitch is cell plus spacing, 54 across and 36 down. Cell 2 is at x 2 + 2 * 54 = 110, cell
    // 3 opens the second row at y 8 + 36 = 44, and cell 6 the third at y 80.
    const Cell want[] = {{0, {2, 8}}, {2, {110, 8}}, {3, {2, 44}}, {6, {2, 80}}};
    for (const Cell& c : want)
    {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(topLeft(*cells[static_cast<std::size_t>(c.index)]), c.want);
    }
    EXPECT_EQ(g.ColumnCount(), 3);
    // Seven cells in three columns need a third row, although it holds a single cell. The required
    // height below counts that row in full.
    EXPECT_EQ(g.RowCount(), 3);
    EXPECT_EQ(g.RequiredSize(), (Vec2{2 + 3 * 50 + 2 * 4, 8 + 3 * 30 + 2 * 6}));
}

TEST_F(UiFixture, EventTriggerEntriesFireAndAreRemovedByIndex)
{
    Button& tab = MakeButton("Tab", nullptr, {100, 100});
    Button& other = MakeButton("Other", nullptr, {300, 100});
    EventTrigger& trigger = tab.GetObject().AddComponent<EventTrigger>();
    std::vector<std::string> seen;
    // Makes one listener per name. `seen` is shared by reference so the calls are recorded in one
    // order, while the pointer `what` is copied because this lambda's parameter is gone once it
    // returns.
    auto note = [&seen](const char* what) { return [&seen, what](const UiEventData&) { seen.push_back(what); }; };
    trigger.AddEntry(UiEventType::Select, note("select"));
    trigger.AddEntry(UiEventType::PointerEnter, note("enter"));
    trigger.AddEntry(UiEventType::Deselect, note("deselect"));
    trigger.AddEntry(UiEventType::Move, note("move"));
    trigger.AddEntry(UiEventType::PointerExit, note("exit"));
    Step();

    // Hovering without a press gives only the enter event. The selection is made by code on the
    // next line, so the expected order keeps pointer and focus events apart.
    MouseFrame(Center(tab), false, false);
    events->SetSelectedGameObject(&tab.GetObject());
    Navigate(MoveDirection::Right); // moves to Other
    MouseFrame({700, 500}, false, false);
    // The move hands the focus on before the trigger's own move entry runs.
    EXPECT_EQ(seen, (std::vector<std::string>{"enter", "select", "deselect", "move", "exit"}));
    EXPECT_EQ(SelectedName(), "Other");

    seen.clear();
    ASSERT_TRUE(trigger.RemoveEntry(1)); // enter
    ASSERT_TRUE(trigger.RemoveEntry(3)); // exit, now at index 3
    // Three entries are left at indices 0 to 2, so index 3 is out of range and is refused without
    // changing the list. Removing an entry shifts those behind it, so indices kept from before no
    // longer match.
    EXPECT_FALSE(trigger.RemoveEntry(3));
    ASSERT_EQ(trigger.triggers.size(), 3u);
    MouseFrame(Center(tab), false, false);
    MouseFrame({700, 500}, false, false);
    events->SetSelectedGameObject(&tab.GetObject());
    events->SetSelectedGameObject(&other.GetObject());
    // The hover frames still take place but have no entries left to call. Other held the focus at
    // the start, so selecting the tab and then Other again gives one select and one deselect.
    EXPECT_EQ(seen, (std::vector<std::string>{"select", "deselect"}));
}

TEST_F(UiFixture, DragOverButtonsScrollsTheViewInsteadOfClicking)
{
    GameObject& view = MakeRect("Scroll View", nullptr, {100, 100}, {200, 200});
    view.AddComponent<Image>();
    ScrollRect& scroll = view.AddComponent<ScrollRect>();
    GameObject& viewport = MakeRect("Viewport", &view, {0, 0}, {200, 200});
    viewport.GetComponent<RectTransform>()->clipChildren = true;
    // Not made with MakeRect, because that ties a rect to its parent's bottom left. Content hung
    // from the top left shows its first rows first.
    GameObject& content = GetScene().CreateObject("Content", &viewport);
    RectTransform& contentRect = content.AddComponent<RectTransform>();
    contentRect.SetFixed({0, 1}, {0, 0}, {200, 600}, {0, 1}); // top left at the viewport's top left
    auto& list = content.AddComponent<VerticalLayoutGroup>();
    list.childControlWidth = true;
    std::vector<Button*> rows;
    int clicks = 0;
    for (int i = 0; i < 12; ++i)
    {
        // The width of 10 is only a start value: the list controls the width and stretches rows to
        // 200. Twelve rows of 50 fill the content's 600 exactly, so the scrollable distance is 600
        // - 200 = 400.
        rows.push_back(&MakeButton("Row" + std::to_string(i), &content, {0, 0}, {10, 50}));
        rows.back()->onClick.AddListener([&] { ++clicks; });
    }
    scroll.viewport = viewport.GetComponent<RectTransform>();
    scroll.content = &contentRect;
    scroll.horizontal = false;
    Step();

    EXPECT_FLOAT_EQ(scroll.VerticalNormalizedPosition(), 1.0f); // at the top
    EXPECT_EQ(scroll.ContentSize(), (Vec2{200, 600}));
    // Row 5 lies below the viewport: clipped, so a press there hits nothing.
    EXPECT_EQ(events->RaycastScreen(Center(*rows[5])), nullptr);
    // Drawn rows carry the viewport as their clip; rows wholly outside are not drawn at all.
    DrawList drawn;
    // Both rows draw into one list, so a size of 1 proves that row 5 added nothing. Row 5 spans
    // screen y 550 to 600, below the viewport, which ends at 500.
    rows[0]->GetComponent<Image>()->Draw(drawn);
    rows[5]->GetComponent<Image>()->Draw(drawn);
    ASSERT_EQ(drawn.Size(), 1u);
    const DrawCommand& row0 = drawn.Commands()[0];
    ASSERT_TRUE(row0.clipped);
    const auto corners = viewport.GetComponent<RectTransform>()->ScreenCorners();
    EXPECT_FLOAT_EQ(row0.clip.width, 200.0f);
    EXPECT_FLOAT_EQ(row0.clip.height, 200.0f);
    EXPECT_FLOAT_EQ(row0.clip.x, std::min({corners[0].x, corners[1].x, corners[2].x, corners[3].x}));

    // Drag up by 100 pixels starting on row 1: the content follows, row 1 is not clicked.
    const Vec2 start = Center(*rows[1]);
    // The press, two moves with the button held, and the release are separate frames. As the
    // content follows the pointer, the release is over row 1 again, so it is the drag itself that
    // must cancel the click, not a release somewhere else.
    MouseFrame(start, true, false);
    MouseFrame(start - Vec2{0, 50}, false, false);
    MouseFrame(start - Vec2{0, 100}, false, false);
    MouseFrame(start - Vec2{0, 100}, false, true);
    EXPECT_EQ(clicks, 0);
    // 100 of the 400 scrollable pixels were used, and 1 is the top, so the position is 1 - 0.25 =
    // 0.75. Row 5 moved up to y 450 to 500 and can now be hit.
    EXPECT_NEAR(scroll.VerticalNormalizedPosition(), 0.75f, 1e-4f);
    EXPECT_EQ(events->RaycastScreen(Center(*rows[5])), &rows[5]->GetObject());

    // Dragging far past the end is clamped; code can set the position.
    MouseFrame(Center(*rows[5]), true, false);
    MouseFrame(Center(*rows[5]) - Vec2{0, 2000}, false, false);
    MouseFrame(Center(*rows[5]) - Vec2{0, 2000}, false, true);
    EXPECT_NEAR(scroll.VerticalNormalizedPosition(), 0.0f, 1e-4f);
    scroll.SetVerticalNormalizedPosition(1.0f);
    // The centre of row 0 is read right after the position was set, with no step between, so the
    // setter must move the content at once. The count of 1 also shows that the second drag did not
    // click row 5.
    Click(Center(*rows[0]));
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiFixture, TogglesAndGroupKeepOneOn)
{
    ToggleGroup& group = MakeRect("Tabs", nullptr, {0, 0}, {800, 100}).AddComponent<ToggleGroup>();
    std::vector<Toggle*> tabs;
    for (int i = 0; i < 3; ++i)
    {
        GameObject& t = MakeRect("Tab" + std::to_string(i), &group.GetObject(), {i * 150.0f, 0}, {100, 50});
        t.AddComponent<Image>();
        tabs.push_back(&t.AddComponent<Toggle>());
        tabs.back()->SetGroup(&group);
    }
    // Turned on before the listener is added and before the first step, so it plays no part in
    // `changes`.
    tabs[0]->SetIsOn(true);
    int changes = 0;
    tabs[2]->onValueChanged.AddListener([&](bool) { ++changes; });
    Step();

    Click(Center(*tabs[2]));
    EXPECT_FALSE(tabs[0]->IsOn());
    EXPECT_TRUE(tabs[2]->IsOn());
    Click(Center(*tabs[2])); // the group keeps one on
    EXPECT_TRUE(tabs[2]->IsOn());
    // The first click turned tab 2 on and counts as one change. The second was refused by the
    // group and so must not notify either.
    EXPECT_EQ(changes, 1);
    // Setting the state from code in this way goes round the rule that one tab stays on:
    // afterwards the group has none on, and the listener was not told.
    tabs[2]->SetIsOnWithoutNotify(false);
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(group.AnyTogglesOn());
}

TEST_F(UiFixture, WidgetsDrawInHierarchyOrderWithColourRuns)
{
    GameObject& panel = MakeRect("Panel", nullptr, {0, 0}, {400, 400});
    panel.AddComponent<Image>().color = Color::Rgba8(10, 20, 30);
    Button& button = MakeButton("Button", &panel, {10, 10});
    GameObject& label = MakeRect("Label", &button.GetObject(), {0, 0}, {100, 40});
    Text& text = label.AddComponent<Text>();
    text.text = "Gold: <color=magenta>12</color> <color=#00FF00>ok</color>";
    text.outline = true;
    GameObject& top = MakeRect("Top", nullptr, {0, 0}, {50, 50}); // added last, drawn last
    top.AddComponent<Image>();
    Step();

    DrawList list;
    for (Graphic* g : canvas->GraphicsInDrawOrder())
        g->Draw(list);
    // The label gives "Gold: ", "12", " " and "ok", one command per colour run. The outline adds
    // no commands of its own.
    ASSERT_EQ(list.Size(), 7u); // panel, button, 4 text runs (the " " between colours too), top
    std::vector<int> orders;
    for (const DrawCommand& c : list.Commands())
    {
        EXPECT_EQ(c.space, DrawSpace::Screen);
        orders.push_back(c.order);
    }
    // Equal neighbours pass this check, so several commands may share one order value; what is
    // ruled out is a later command with a lower one.
    EXPECT_TRUE(std::is_sorted(orders.begin(), orders.end()));
    EXPECT_EQ(list.Commands()[0].kind, DrawKind::Polygon);
}

class FakeKeyboard final : public KeyboardSource
{
public:
    // The list stays as the test left it until it is assigned again, so a key counts as released
    // in each following frame, not just one.
    std::vector<std::string> KeysReleasedThisFrame() const override { return released; }
    bool AnyKeyPressedThisFrame() const override { return !released.empty(); }
    std::vector<std::string> released;
};

// A rebinding screen with one row: Enter opens the capture, the next released key binds.
class RebindRow final : public Component, public ImmediateGuiClient
{
public:
    void OnImmediateGui(ImGuiPass& pass) override
    {
        ++calls;
        // The result is empty while no key has been captured, and then the row changes nothing.
        // Any captured key ends the capture, but Escape does so without touching the binding.
        if (auto key = pass.KeyCaptureRow("LeftFire", binding, capturing))
        {
            if (*key != "Escape")
                binding = *key;
            capturing = false;
        }
    }
    std::string binding = "Q";
    bool capturing = false;
    int calls = 0;
};

TEST_F(UiFixture, ImmediatePassDrawsFrameTimeAndCapturesFromTheEngineKeyboard)
{
    // The test keeps its own shared pointer so it can change the released keys between frames
    // while the game uses the same object.
    auto keyboard = std::make_shared<FakeKeyboard>();
    Game().ProvideService<KeyboardSource>(keyboard);
    ImGuiPass& pass = Game().Service<ImGuiPass>();
    RebindRow& row = GetScene().CreateObject("Controls").AddComponent<RebindRow>();
    Step();
    EXPECT_EQ(row.calls, 1);
    EXPECT_EQ(pass.FramesRun(), 1u);
    // Held by reference so that hasText looks at the commands of the latest frame. The last check
    // depends on this, because it expects a text drawn earlier to be gone.
    const auto& cmds = pass.Commands().Commands();
    auto hasText = [&](const std::string& t)
    { return std::any_of(cmds.begin(), cmds.end(), [&](const DrawCommand& c) { return c.text == t; }); };
    EXPECT_TRUE(hasText(pass.FrameTimeText()));
    EXPECT_TRUE(hasText("LeftFire: Q"));
    EXPECT_TRUE(
        std::any_of(cmds.begin(), cmds.end(), [](const DrawCommand& c) { return c.kind == DrawKind::Polygon; }));

    // The frame that opens the row still has Enter released: it must not bind Enter.
    row.capturing = true;
    keyboard->released = {"Enter"};
    Step();
    EXPECT_TRUE(row.capturing);
    keyboard->released = {"Enter", "RightCtrl", "S"}; // the first in key order wins
    Step();
    EXPECT_FALSE(row.capturing);
    // Enter stands first in the list again, yet RightCtrl is the key that gets bound.
    EXPECT_EQ(row.binding, "RightCtrl");
    row.capturing = true;
    keyboard->released = {"Escape"};
    // Escape acts in the very frame the capture was opened, unlike Enter above, and leaves the
    // earlier binding in place.
    Step();
    EXPECT_FALSE(row.capturing);
    EXPECT_EQ(row.binding, "RightCtrl");
    EXPECT_EQ(row.calls, 4); // once per frame
    pass.showFrameTime = false;
    keyboard->released.clear();
    Step();
    // The pass still supplies the frame time text with the display off; it is just no longer among
    // the drawn commands.
    EXPECT_FALSE(hasText(pass.FrameTimeText()));
}

TEST(RichText, ColourMarkupRuns)
{
    // The parser is static, so these cases need no scene, canvas or step. The base colour applies
    // to text outside the tags.
    const Color base = Color::White();
    struct Case
    {
        const char* text;
        std::vector<std::string> runs;
    };
    // A closing tag returns to the colour around it, so the nested case gives three runs. Tags the
    // parser does not know stay in the text, and a plain < does not start a tag.
    const Case cases[] = {
        {"plain", {"plain"}},
        {"a <color=magenta>b</color> c", {"a ", "b", " c"}},
        {"<color=#FF0000>r<color=blue>b</color>r</color>", {"r", "b", "r"}},
        {"<b>bold</b>", {"<b>bold</b>"}},                     // not ours: literal
        {"<color=nope>x</color>", {"<color=nope>x</color>"}}, // unknown colour: literal
        {"<color=red>open", {"", "open"}},                    // unclosed runs to the end
        {"a < b", {"a < b"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        std::vector<std::string> got;
        for (const TextRun& r : Text::ParseRichText(c.text, base))
            got.push_back(r.text);
        // Empty entries are left out of the expected list, so {"", "open"} is compared as
        // {"open"}. The table checks only the split into texts; the colour of a run is checked
        // after the loop.
        std::vector<std::string> want;
        for (const std::string& s : c.runs)
            if (!s.empty())
                want.push_back(s);
        EXPECT_EQ(got, want);
    }
    const auto runs = Text::ParseRichText("x<color=magenta>y</color>", base);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[1].color, Color::Rgba8(255, 0, 255));
}

} // namespace

namespace
{

// The event system is remembered between calls; a disabled, destroyed or replaced one is not.
TEST_F(UiFixture, CurrentEventSystemFollowsItsObject)
{
    Step();
    EXPECT_EQ(EventSystem::Current(Game()), events);
    GameObject& second = GetScene().CreateObject("SecondEventSystem");
    // The spare one is switched off at once, so adding it must not change which event system is
    // current.
    EventSystem& spare = second.AddComponent<EventSystem>();
    second.SetActive(false);
    EXPECT_EQ(EventSystem::Current(Game()), events);

    events->GetObject().SetActive(false);
    // With both objects inactive there is no current event system, even though both still exist.
    // Callers have to be ready for null.
    EXPECT_EQ(EventSystem::Current(Game()), nullptr);
    second.SetActive(true);
    EXPECT_EQ(EventSystem::Current(Game()), &spare);
    events->GetObject().SetActive(true);
    GetScene().Destroy(second);
    // Checked right after the destroy call, with no step between: the answer must not be the
    // destroyed spare, although it was the current one a moment ago.
    EXPECT_EQ(EventSystem::Current(Game()), events);
    GetScene().Destroy(events->GetObject());
    // Past this point `events` refers to a destroyed component and must not be used. The step also
    // shows that a frame can run with no event system left.
    Step();
    EXPECT_EQ(EventSystem::Current(Game()), nullptr);
}

} // namespace
