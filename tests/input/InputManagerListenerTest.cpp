/*
 * Injects key, pad, touch and text events into a headless game and checks which calls the input
 * dispatch makes on the current listener. Two paths are kept apart: button calls arrive while Step
 * handles the device events, whereas the axis and the touch poll are forwarded when the dispatch's
 * Update runs. A RecordingListener calls Update from its own OnUpdate unless driveDispatch is off,
 * in which case a test calls it by hand or leaves the axis out. The later tests cover who receives
 * input as listeners, scenes and games come and go, and how the configuration creates the
 * dispatch.
 */
#include "input/InputManagerListener.h"

#include "core/GameConfigurationManager.h"
#include "engine/core/SceneManager.h"
#include "tests/input/DispatchFixture.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

using engine::GamepadAxis;
using engine::GamepadButton;
using engine::GamepadFamily;
using engine::InputDevices;
using engine::Key;
using input_testing::PAD;
using input_testing::RecordingListener;
using Calls = std::vector<std::string>;

class InputManagerListenerFixture : public input_testing::DispatchFixture
{
};

// One frame of a case: what the devices receive, then the button calls the listener must get.
struct Frame
{
    // May be null for a frame without new input, which shows that a held key does not repeat its
    // call.
    std::function<void(InputDevices&)> inject;
    // Compared in order and in full, so an extra call fails the case as much as a missing one.
    // Axis calls are kept in another list and do not count here.
    Calls want;
};
struct EventCase
{
    const char* name;
    GamepadFamily family;
    std::vector<Frame> frames;
};

// The helpers return closures that capture their arguments by value, because a closure runs long
// after the helper has returned.
auto KeyDown(Key k)
{
    return [k](InputDevices& d) { d.InjectKeyDown(k); };
}
auto KeyUp(Key k)
{
    return [k](InputDevices& d) { d.InjectKeyUp(k); };
}
// Both events fall into the same frame, so the dispatch has to report the press and the release in
// one Step.
auto KeyTap(Key k)
{
    return [k](InputDevices& d)
    {
        d.InjectKeyDown(k);
        d.InjectKeyUp(k);
    };
}
auto PadDown(GamepadButton b)
{
    return [b](InputDevices& d) { d.InjectPadButton(PAD, b, true); };
}
auto PadUp(GamepadButton b)
{
    return [b](InputDevices& d) { d.InjectPadButton(PAD, b, false); };
}
// Triggers rest at 0 and go up to 1, while a stick axis also takes negative values.
auto PadAxis(GamepadAxis a, float v)
{
    return [a, v](InputDevices& d) { d.InjectPadAxis(PAD, a, v); };
}

// Plays each case frame by frame against a fresh listener. Several calls are named ...ButtonUp and
// yet come at the press, as for R or Escape, so the table and not the name tells at which edge an
// action is forwarded.
TEST_F(InputManagerListenerFixture, DeviceEventsAgainstForwardedCalls)
{
    const EventCase cases[] = {
        {"E fires right at press and ends at release",
         GamepadFamily::Xbox,
         {{KeyDown(Key::E), {"FireTwoButtonDown"}}, {nullptr, {}}, {KeyUp(Key::E), {"FireTwoButtonUp"}}}},
        {"Q position fires left",
         GamepadFamily::Xbox,
         {{KeyDown(Key::Q), {"FireOneButtonDown"}}, {KeyUp(Key::Q), {"FireOneButtonUp"}}}},
        {"a tap within one frame still gives down then up",
         GamepadFamily::Xbox,
         {{KeyTap(Key::E), {"FireTwoButtonDown", "FireTwoButtonUp"}}}},
        {"shoulder and trigger held together: up only when both are released",
         GamepadFamily::Xbox,
         {{PadDown(GamepadButton::LeftShoulder), {"FireOneButtonDown"}},
          {PadAxis(GamepadAxis::LeftTrigger, 1.0f), {}},
          {PadUp(GamepadButton::LeftShoulder), {}},
          {PadAxis(GamepadAxis::LeftTrigger, 0.0f), {"FireOneButtonUp"}}}},
        {"a light trigger touch starts the broadside",
         GamepadFamily::Xbox,
         {{PadAxis(GamepadAxis::RightTrigger, 0.3f), {"FireTwoButtonDown"}},
          {PadAxis(GamepadAxis::RightTrigger, 0.6f), {}},
          {PadAxis(GamepadAxis::RightTrigger, 0.0f), {"FireTwoButtonUp"}}}},
        {"R, F, X and Escape act at press",
         GamepadFamily::Xbox,
         {{KeyDown(Key::R), {"RepairButtonUp"}},
          {KeyUp(Key::R), {}},
          {KeyDown(Key::F), {"PowerStackButtonUp"}},
          {KeyUp(Key::F), {}},
          {KeyDown(Key::X), {"StopButtonUp"}},
          {KeyUp(Key::X), {}},
          {KeyDown(Key::Escape), {"OptionsButtonUp"}},
          {KeyUp(Key::Escape), {}}}},
        {"V and Tab act at release",
         GamepadFamily::Xbox,
         {{KeyDown(Key::V), {}},
          {KeyUp(Key::V), {"MiniMapButtonUp"}},
          {KeyDown(Key::Tab), {}},
          {KeyUp(Key::Tab), {"SelectPadButtonUp"}}}},
        {"pad face buttons and start act at press",
         GamepadFamily::Xbox,
         {{PadDown(GamepadButton::ButtonSouth), {"RepairButtonUp"}},
          {PadUp(GamepadButton::ButtonSouth), {}},
          {PadDown(GamepadButton::ButtonEast), {"PowerStackButtonUp"}},
          {PadUp(GamepadButton::ButtonEast), {}},
          {PadDown(GamepadButton::ButtonWest), {"StopButtonUp"}},
          {PadUp(GamepadButton::ButtonWest), {}},
          {PadDown(GamepadButton::Start), {"OptionsButtonUp"}},
          {PadUp(GamepadButton::Start), {}}}},
        {"pad north and select act at release",
         GamepadFamily::Xbox,
         {{PadDown(GamepadButton::ButtonNorth), {}},
          {PadUp(GamepadButton::ButtonNorth), {"MiniMapButtonUp"}},
          {PadDown(GamepadButton::Select), {}},
          {PadUp(GamepadButton::Select), {"SelectPadButtonUp"}}}},
        {"the touchpad button shows the score on a PlayStation pad",
         GamepadFamily::PlayStation,
         {{PadDown(GamepadButton::TouchpadButton), {}}, {PadUp(GamepadButton::TouchpadButton), {"SelectPadButtonUp"}}}},
        {"the touchpad button of another pad does nothing",
         GamepadFamily::Generic,
         {{PadDown(GamepadButton::TouchpadButton), {}}, {PadUp(GamepadButton::TouchpadButton), {}}}},
        {"Talk and the right stick press reach no listener",
         GamepadFamily::Xbox,
         {{KeyTap(Key::T), {}},
          {PadDown(GamepadButton::RightStickPress), {}},
          {PadUp(GamepadButton::RightStickPress), {}}}},
        {"vertical and unbound input are not forwarded",
         GamepadFamily::Xbox,
         {{KeyTap(Key::W), {}}, {PadAxis(GamepadAxis::LeftStickY, 1.0f), {}}, {KeyTap(Key::Enter), {}}}},
    };
    for (const EventCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Connected anew for each case under the same id, since the family decides whether the
        // touchpad button counts.
        Devices().InjectPadConnected(PAD, "pad", c.family);
        Step();
        RecordingListener& listener = AddListener();
        // Button calls need no Update, so switching it off leaves the axis out without losing
        // anything this test checks.
        listener.driveDispatch = false;
        int frame = 0;
        for (const Frame& f : c.frames)
        {
            SCOPED_TRACE("frame " + std::to_string(frame++));
            if (f.inject)
                f.inject(Devices());
            Step();
            // Taking the calls also empties the list, so each frame is compared with its own calls
            // alone.
            EXPECT_EQ(listener.TakeCalls(), f.want);
        }
        // The listener and the pad both go before the next case. The Step after it carries this
        // out, so the id is free for the next connection.
        GetScene().Destroy(listener.GetObject());
        Devices().InjectPadDisconnected(PAD);
        Step();
    }
}

// At 0.3 the right trigger has started the action without pressing it, and at 0.6 it is pressed.
// The table above expects FireTwoButtonDown at 0.3 already, so the dispatch reacts to the start,
// while code that polls WasPressedThisFrame sees the shot later.
TEST_F(InputManagerListenerFixture, TriggerPerformsOnlyPastThePressPoint)
{
    ConnectPad();
    engine::InputAction& rightFire = Controls().Gameplay().RightFire();
    Devices().InjectPadAxis(PAD, GamepadAxis::RightTrigger, 0.3f);
    Step();
    EXPECT_EQ(rightFire.Phase(), engine::InputActionPhase::Started);
    EXPECT_FALSE(rightFire.WasPressedThisFrame());
    Devices().InjectPadAxis(PAD, GamepadAxis::RightTrigger, 0.6f);
    Step();
    EXPECT_TRUE(rightFire.WasPressedThisFrame());
}

// One key drives two actions of the same map. Neither may swallow the other: the listener gets the
// options call, while a screen that polls Cancel sees the same press.
TEST_F(InputManagerListenerFixture, EscapeOpensOptionsAndCancelsInOnePress)
{
    RecordingListener& listener = AddListener();
    listener.driveDispatch = false;
    game::VarnholtControls::GameplayActions gameplay = Controls().Gameplay();
    Devices().InjectKeyDown(Key::Escape);
    Step();
    EXPECT_EQ(listener.TakeCalls(), Calls{"OptionsButtonUp"});
    EXPECT_TRUE(gameplay.Cancel().WasPressedThisFrame());
    EXPECT_TRUE(gameplay.Options().WasPressedThisFrame());
    Devices().InjectKeyUp(Key::Escape);
    Step();
    EXPECT_TRUE(gameplay.Cancel().WasReleasedThisFrame());
    EXPECT_TRUE(gameplay.Options().WasReleasedThisFrame());
    // Options was forwarded at the press, so the release changes the polled actions but brings no
    // second call.
    EXPECT_TRUE(listener.TakeCalls().empty());
}

// A Key names a position on the keyboard, and the layout decides what that position prints. Fire
// is bound to positions and the axis to printed characters, so a change of layout moves the
// turning keys and leaves the fire keys where they are.
TEST_F(InputManagerListenerFixture, LeftFireFollowsTheKeyPositionAndTheAxisThePrintedQ)
{
    struct Case
    {
        const char* name;
        engine::KeyboardLayout layout;
        Key key;
        Calls buttons;
        // One entry, because the listener drives one Update in the single Step after the key goes
        // down.
        Calls axis;
    };
    const Case cases[] = {
        // On a US keyboard one key does both: it turns and fires left.
        {"US, Q position", engine::KeyboardLayout::Us(), Key::Q, {"FireOneButtonDown"}, {"JoysticLeft"}},
        {"US, A position", engine::KeyboardLayout::Us(), Key::A, {}, {"JoysticHorizontalNeutral"}},
        // On AZERTY the Q position prints A: it fires; the key printing Q turns.
        {"AZERTY, Q position",
         engine::KeyboardLayout::Azerty(),
         Key::Q,
         {"FireOneButtonDown"},
         {"JoysticHorizontalNeutral"}},
        {"AZERTY, A position", engine::KeyboardLayout::Azerty(), Key::A, {}, {"JoysticLeft"}},
        {"AZERTY, D turns right", engine::KeyboardLayout::Azerty(), Key::D, {}, {"JoysticRight"}},
        {"AZERTY, E still fires right",
         engine::KeyboardLayout::Azerty(),
         Key::E,
         {"FireTwoButtonDown"},
         {"JoysticHorizontalNeutral"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Set before the key goes down, so that the press is read with the layout of this case.
        Devices().SetLayout(c.layout);
        RecordingListener& listener = AddListener();
        Step(); // the listener starts
        // Drops the axis calls of the starting frame, which would otherwise come before the one
        // under test.
        listener.TakeAxisCalls();
        Devices().InjectKeyDown(c.key);
        Step();
        EXPECT_EQ(listener.TakeCalls(), c.buttons);
        EXPECT_EQ(listener.TakeAxisCalls(), c.axis);
        // Released in the same Step that removes the listener, so the next case starts with no key
        // held.
        Devices().InjectKeyUp(c.key);
        GetScene().Destroy(listener.GetObject());
        Step();
    }
}

// The horizontal value: keyboard first, then the stick, then (not on menus) the d-pad.
TEST_F(InputManagerListenerFixture, AxisTakesTheFirstSourcePastTheThreshold)
{
    ConnectPad();
    // Analogue stand-ins for the keyboard axis, so it can take any value: the right trigger pushes
    // it right and the left trigger left.
    engine::InputActionMap& map = Controls().Gameplay().Get();
    // Without these overrides the keyboard axis could not take values such as 0.05, so the test
    // stops here if one fails.
    ASSERT_TRUE(map.ApplyBindingOverride(BindingIndex(input_testing::AXIS_RIGHT_ARROW_ID), "<Gamepad>/rightTrigger"));
    ASSERT_TRUE(map.ApplyBindingOverride(BindingIndex(input_testing::AXIS_LEFT_ARROW_ID), "<Gamepad>/leftTrigger"));

    struct Case
    {
        const char* name;
        // One signed number stands for both triggers, as they push against each other.
        float keyboard; // + right trigger, - left trigger
        float stickX;
        float dpad; // -1 left, 1 right
        bool menu;
        const char* want;
        // The value the dispatch keeps in its axis field, which has to come from the same source
        // as the call.
        float axisAfter;
    };
    // The threshold lies above 0.09, which is neutral, and no higher than 0.1, which moves. A
    // source below it counts as absent: with the keyboard at 0.05 and the stick at -0.8 the axis
    // becomes -0.8, not the sum of the two. Neutral input sets the axis to 0 and does not keep the
    // small reading.
    const Case cases[] = {
        {"keyboard below the threshold gives way to the stick", 0.05f, -0.8f, 0.0f, false, "JoysticLeft", -0.8f},
        {"the keyboard wins over the stick", 1.0f, -1.0f, 0.0f, false, "JoysticRight", 1.0f},
        // Exact: the keyboard stand-ins pass their value through unchanged.
        {"0.1 in single precision counts as moved", 0.1f, 0.0f, 0.0f, false, "JoysticRight", 0.1f},
        {"-0.1 in single precision counts as moved", -0.1f, 0.0f, 0.0f, false, "JoysticLeft", -0.1f},
        {"a slight touch is neutral", 0.09f, 0.0f, 0.0f, false, "JoysticHorizontalNeutral", 0.0f},
        {"the d-pad steers a ship", 0.0f, 0.0f, -1.0f, false, "JoysticLeft", -1.0f},
        {"the d-pad after a weak stick", 0.0f, 0.05f, 1.0f, false, "JoysticRight", 1.0f},
        {"the d-pad does not steer a menu", 0.0f, 0.0f, -1.0f, true, "JoysticHorizontalNeutral", 0.0f},
        {"the stick still steers a menu", 0.0f, 0.7f, 1.0f, true, "JoysticRight", 0.7f},
        {"no input is neutral", 0.0f, 0.0f, 0.0f, false, "JoysticHorizontalNeutral", 0.0f},
        {"a stick reading that is not a number is ignored", 0.0f, std::nanf(""), 0.0f, false,
         "JoysticHorizontalNeutral", 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        RecordingListener& listener = AddListener();
        listener.menu = c.menu;
        listener.driveDispatch = false;
        // Splits the signed value. For -0.1 the right trigger gets max(-0.1, 0) = 0 and the left
        // one max(0.1, 0) = 0.1.
        Devices().InjectPadAxis(PAD, GamepadAxis::RightTrigger, std::max(c.keyboard, 0.0f));
        Devices().InjectPadAxis(PAD, GamepadAxis::LeftTrigger, std::max(-c.keyboard, 0.0f));
        Devices().InjectPadAxis(PAD, GamepadAxis::LeftStickX, c.stickX);
        // Both d-pad buttons are written in each case, so a direction held in the previous case is
        // let go here.
        Devices().InjectPadButton(PAD, GamepadButton::DpadLeft, c.dpad < 0.0f);
        Devices().InjectPadButton(PAD, GamepadButton::DpadRight, c.dpad > 0.0f);
        Step();
        // Held input forwards again in every frame.
        for (int frame = 0; frame < 3; ++frame)
        {
            // Called by hand, as the listener does not drive the dispatch here. Each call has to
            // forward exactly one axis call.
            dispatch->Update();
            EXPECT_EQ(listener.TakeAxisCalls(), Calls{c.want}) << "frame " << frame;
            EXPECT_NEAR(dispatch->axis, c.axisAfter, 0.1f); // the stick has a dead zone
            Step();
        }
        GetScene().Destroy(listener.GetObject());
        // Takes the stick back to rest, so that neither a deflection nor the not-a-number reading
        // is carried into the Step between two cases.
        Devices().InjectPadAxis(PAD, GamepadAxis::LeftStickX, 0.0f);
        Step();
    }
}

// A listener that reports no available action stays registered but is sent neither button nor axis
// calls. The chat does not ask it, as its callback is registered apart from the listener.
TEST_F(InputManagerListenerFixture, ListenerRefusingInputGetsNothingButTalkStillOpensTheChat)
{
    ConnectPad();
    // With a touchscreen present a willing listener would get ClickOnScreen in each frame, so the
    // empty list below really shows that the poll is held back.
    Devices().SetTouchSimulation(true);
    RecordingListener& listener = AddListener("Login");
    listener.available = false;
    int chats = 0;
    // Any component can stand for the match. It does not drive the dispatch, or Update would run
    // twice a frame and double the axis calls at the end.
    auto& matchManager = GetScene().CreateObject("GameManager").AddComponent<RecordingListener>();
    matchManager.driveDispatch = false;
    dispatch->SetMatchChat(matchManager, [&chats] { ++chats; });

    for (Key k : {Key::E, Key::Q, Key::R, Key::Escape, Key::V, Key::D, Key::T})
        Devices().InjectKeyDown(k);
    Devices().InjectPadButton(PAD, GamepadButton::ButtonSouth, true);
    Step();
    for (Key k : {Key::E, Key::Q, Key::R, Key::Escape, Key::V, Key::D, Key::T})
        Devices().InjectKeyUp(k);
    // The listener still calls Update in these frames, so the empty axis list comes from the
    // refusal and not from a missing call.
    Step(3);
    EXPECT_TRUE(listener.TakeCalls().empty());
    EXPECT_TRUE(listener.TakeAxisCalls().empty()); // not even the touch poll
    // T went down and up once, which makes one chat.
    EXPECT_EQ(chats, 1);

    // The rebinding screen lets go: the same listener takes input again.
    listener.available = true;
    Step();
    // The touch poll comes before the axis within one Update.
    EXPECT_EQ(listener.TakeAxisCalls(), (Calls{"ClickOnScreen", "JoysticHorizontalNeutral"}));
}

// The chat callback is tied to the component passed with it. Before SetMatchChat and after that
// component is destroyed, T does nothing, so a callback cannot run for a match that is over.
TEST_F(InputManagerListenerFixture, TalkOpensTheChatOnlyDuringAMatch)
{
    AddListener().driveDispatch = false;
    int chats = 0;
    Devices().InjectKeyDown(Key::T);
    Step();
    Devices().InjectKeyUp(Key::T);
    Step();
    EXPECT_EQ(chats, 0); // no match: nothing, and nothing breaks

    auto& matchManager = GetScene().CreateObject("GameManager").AddComponent<RecordingListener>();
    matchManager.driveDispatch = false;
    dispatch->SetMatchChat(matchManager, [&chats] { ++chats; });
    Devices().InjectKeyDown(Key::T);
    Step();
    EXPECT_EQ(chats, 0); // on release
    Devices().InjectKeyUp(Key::T);
    Step();
    EXPECT_EQ(chats, 1);

    // Nothing takes the callback back explicitly; destroying its owner has to be enough.
    GetScene().Destroy(matchManager.GetObject());
    Devices().InjectPadButton(PAD, GamepadButton::RightStickPress, true);
    Devices().InjectKeyDown(Key::T);
    Step();
    Devices().InjectKeyUp(Key::T);
    Step();
    EXPECT_EQ(chats, 1); // the match ended with its manager
}

// Goes through three ways of having no listener: none was registered yet, the listener was
// destroyed, or its scene was replaced. In each the current listener has to read as null and input
// has to pass without a call into a freed component.
TEST_F(InputManagerListenerFixture, NothingIsForwardedBeforeAnyListenerOrAfterItIsGone)
{
    // The splash enables the map before any screen listens.
    ConnectPad();
    Devices().SetTouchSimulation(true);
    // Runs Update by hand after the press and again after the release, because without a listener
    // no component does it. This covers the axis and touch path as well as the button events.
    auto pressEverything = [this]
    {
        for (Key k : {Key::E, Key::Q, Key::R, Key::Escape, Key::V, Key::Tab, Key::T, Key::X, Key::F})
            Devices().InjectKeyDown(k);
        Devices().InjectPadAxis(PAD, GamepadAxis::RightTrigger, 1.0f);
        Step();
        dispatch->Update();
        for (Key k : {Key::E, Key::Q, Key::R, Key::Escape, Key::V, Key::Tab, Key::T, Key::X, Key::F})
            Devices().InjectKeyUp(k);
        Devices().InjectPadAxis(PAD, GamepadAxis::RightTrigger, 0.0f);
        Step();
        dispatch->Update();
    };
    pressEverything();
    EXPECT_EQ(dispatch->CurrentInputListener(), nullptr);
    // With nobody to ask, the answer is false, the same as from a listener that refuses input.
    EXPECT_FALSE(dispatch->IsAnyButtonActionAvailable());

    // Destroyed: from the moment of the call, though it lingers until the frame ends.
    RecordingListener& first = AddListener("Menu");
    first.driveDispatch = false;
    // A shared copy of the log, since the component that owns the other reference is freed before
    // the log is read.
    const auto firstLog = first.everything;
    GetScene().Destroy(first.GetObject());
    // Called between Destroy and the next Step, while the component still exists in memory but
    // must already count as gone.
    dispatch->Update();
    Devices().InjectKeyDown(Key::E);
    Step(); // E arrives while the object still lingers
    EXPECT_EQ(dispatch->CurrentInputListener(), nullptr);
    Devices().InjectKeyUp(Key::E);
    pressEverything(); // the component is freed by now
    EXPECT_TRUE(firstLog->empty());

    // Its scene ended and the next one has no listener yet.
    engine::SceneManager& scenes = Game().Scenes();
    scenes.Register("Menu", 0, [](engine::Scene&) {});
    scenes.Register("Disconnected", 1, [](engine::Scene&) {});
    ASSERT_TRUE(scenes.LoadScene("Menu"));
    Step();
    // Takes only the log and not the listener, because the scene change destroys the component.
    const auto menuLog = AddListener("MenuManager").everything;
    ASSERT_TRUE(scenes.LoadScene("Disconnected"));
    Step();
    EXPECT_EQ(dispatch->CurrentInputListener(), nullptr);
    // The menu's listener drives the dispatch and may have logged an axis call before its scene
    // was replaced. Clearing the log leaves just what comes after the change.
    menuLog->clear();
    pressEverything();
    EXPECT_TRUE(menuLog->empty());
}

// One listener is current at a time, and a button event goes to the one that is current when the
// event arrives. The dispatch does not remember who got the press, so a listener has to cope with
// a release whose press it did not see, and with a press whose release goes elsewhere.
TEST_F(InputManagerListenerFixture, LastRegistrationWins)
{
    RecordingListener& ship = AddListener("Ship");
    RecordingListener& pointer = AddListener("Pointer");
    Devices().InjectKeyDown(Key::E);
    Step();
    EXPECT_TRUE(ship.TakeCalls().empty());
    EXPECT_EQ(pointer.TakeCalls(), Calls{"FireTwoButtonDown"});
    // The ship takes over again: it gets the release its rival's press began.
    dispatch->SetCurrentInputListener(&ship);
    Devices().InjectKeyUp(Key::E);
    Step();
    EXPECT_EQ(ship.TakeCalls(), Calls{"FireTwoButtonUp"});
    EXPECT_TRUE(pointer.TakeCalls().empty());
}

// ClickOnScreen says that a touchscreen is there to be read, not that a finger is down: it is
// called in frames without any touch. The listener looks into the touch list for itself.
TEST_F(InputManagerListenerFixture, TouchscreenIsPolledEveryFrame)
{
    RecordingListener& listener = AddListener();
    Step();
    EXPECT_EQ(listener.TakeAxisCalls(), Calls{"JoysticHorizontalNeutral"}); // no touchscreen, no poll

    Devices().SetTouchSimulation(true);
    Step();
    EXPECT_EQ(listener.TakeAxisCalls(), (Calls{"ClickOnScreen", "JoysticHorizontalNeutral"}));
    Step();
    EXPECT_EQ(listener.TakeAxisCalls(), (Calls{"ClickOnScreen", "JoysticHorizontalNeutral"}));

    // A mouse press shows in the touch list the listener reads.
    Devices().InjectMouseMove({120.0f, 80.0f});
    Devices().InjectMouseButton(engine::MouseButton::Left, true);
    Step();
    // The simulated touch of the mouse is found under id 0, with the mouse position as its own.
    const engine::Touch* touch = Devices().GetTouchscreen().Find(0);
    ASSERT_NE(touch, nullptr);
    EXPECT_EQ(touch->phase, engine::TouchPhase::Began);
    EXPECT_FLOAT_EQ(touch->position.x, 120.0f);
    EXPECT_FLOAT_EQ(touch->position.y, 80.0f);
    // The same press also reaches the action map, so a mouse click can be read as a touch and as
    // LeftClick.
    EXPECT_TRUE(Controls().Gameplay().LeftClick().IsPressed());
}

// While a text field has the focus, key presses reach neither the fire actions nor the axis. The
// pad is not affected, so a player can type and shoot at the same time.
TEST_F(InputManagerListenerFixture, KeysTypedIntoAFieldFireNothingWhileThePadPlays)
{
    ConnectPad();
    RecordingListener& listener = AddListener("Chat");
    Devices().SetTextFocus(true);
    for (Key k : {Key::E, Key::Q, Key::R, Key::X, Key::F, Key::T, Key::D})
        Devices().InjectKeyDown(k);
    // The typed characters are injected apart from the key events, as the two are separate inputs
    // to the devices.
    Devices().InjectText("eqrxftd");
    Step();
    for (Key k : {Key::E, Key::Q, Key::R, Key::X, Key::F, Key::T, Key::D})
        Devices().InjectKeyUp(k);
    Step();
    EXPECT_TRUE(listener.TakeCalls().empty());
    // Two steps give two neutral calls. The first shows that the held D did not turn the ship.
    EXPECT_EQ(listener.TakeAxisCalls(), (Calls{"JoysticHorizontalNeutral", "JoysticHorizontalNeutral"}));

    Devices().InjectPadButton(PAD, GamepadButton::RightShoulder, true);
    Step();
    EXPECT_EQ(listener.TakeCalls(), Calls{"FireTwoButtonDown"});
}

// The dispatch belongs to a game instance and is not a process-wide object. Asking twice for the
// same game gives the same one, and a key pressed in one game does not reach the listener of the
// other.
TEST_F(InputManagerListenerFixture, OneDispatchPerGameSharingTheConfigurationsControls)
{
    // A second game in the same process has its own dispatch and its own listener.
    std::unique_ptr<engine::GameInstance> other = MakeInstance(7, "other");
    game::InputManagerListener& otherDispatch = game::InputManagerListener::Of(*other);
    EXPECT_NE(&otherDispatch, dispatch);
    EXPECT_EQ(&game::InputManagerListener::Of(Game()), dispatch);
    RecordingListener& here = AddListener();
    here.driveDispatch = false;
    other->Service<engine::InputDevices>().InjectKeyDown(Key::E);
    // Both games are stepped, so the key has been handled by its own game before the listener here
    // is checked.
    other->Step();
    Step();
    EXPECT_TRUE(here.TakeCalls().empty());
}

// The dispatch has the listener methods itself, but calling these on it does not pass them on to
// the current listener. The questions have fixed answers: IsMenu is false and
// IsPlayerMoveAvailable is true, even with no listener registered.
TEST_F(InputManagerListenerFixture, DispatchIsNeverAListenerItself)
{
    // Has to come before the IsMenu call, which logs the expected error.
    ExpectErrors("input");
    EXPECT_FALSE(dispatch->IsMenu()); // logged: nothing may ask the dispatch this
    EXPECT_TRUE(dispatch->IsPlayerMoveAvailable());
    RecordingListener& listener = AddListener();
    dispatch->JoysticTop();
    dispatch->JoysticBottom();
    dispatch->JoysticVerticallNeutral();
    dispatch->ButtonStartUsed();
    EXPECT_TRUE(listener.TakeCalls().empty());
}

// loadConfiguration makes the controls and this dispatch through the hooks the input layer fills.
class ConfigurationHooksFixture : public testing_support::HeadlessFixture
{
protected:
    // Built on the plain headless fixture, because DispatchFixture already asks for the dispatch
    // in its SetUp, and the first test needs loadConfiguration to be what creates it.
    void SetUp() override
    {
        HeadlessFixture::SetUp();
        ExpectErrors("save"); // a first run has no save file yet
    }
};

// The configuration and the dispatch must share one controls object. With two, a screen would poll
// bindings that the dispatch does not rebind, and enabling one map would leave the other silent.
TEST_F(ConfigurationHooksFixture, LoadConfigurationMakesOneSetOfControlsAndTheDispatch)
{
    // Installed before loadConfiguration, which makes the controls and the dispatch through these
    // hooks.
    game::InputManagerListener::InstallConfigurationHooks(Game());
    game::GameConfigurationManager& configuration = game::GameConfigurationManager::Of(Game());
    configuration.loadConfiguration();
    ASSERT_TRUE(configuration.varnholtCtrl);
    ASSERT_TRUE(configuration.lastInputManagerListener);
    game::InputManagerListener& dispatch = game::InputManagerListener::Of(Game());
    EXPECT_EQ(configuration.lastInputManagerListener.get(), &dispatch);
    // Screens poll the very controls the dispatch listens to and rebinds.
    EXPECT_EQ(configuration.varnholtCtrl.get(), dispatch.varnholtCtrl.get());
    // Loading also has to enable the map, or the key below would reach nobody.
    EXPECT_TRUE(dispatch.varnholtCtrl->Gameplay().enabled());
    EXPECT_EQ(dispatch.BindingDisplayNames.size(), 4u);

    auto& listener = GetScene().CreateObject("Menu").AddComponent<input_testing::RecordingListener>();
    dispatch.SetCurrentInputListener(&listener);
    Game().Service<engine::InputDevices>().InjectKeyDown(Key::E);
    Step();
    // The same press is seen in both ways, as a forwarded call and as a polled action on the
    // configuration's controls.
    EXPECT_EQ(listener.TakeCalls(), Calls{"FireTwoButtonDown"});
    EXPECT_TRUE(configuration.varnholtCtrl->Gameplay().RightFire().IsPressed());
}

// The opposite order: the dispatch exists before the configuration is loaded. Loading then has to
// adopt it together with its controls, since a second dispatch would leave listeners registered
// with the first one cut off from the configuration.
TEST_F(ConfigurationHooksFixture, DispatchMadeFirstIsTheOneTheConfigurationKeeps)
{
    game::InputManagerListener& early = game::InputManagerListener::Of(Game());
    game::InputManagerListener::InstallConfigurationHooks(Game());
    game::GameConfigurationManager& configuration = game::GameConfigurationManager::Of(Game());
    configuration.loadConfiguration();
    EXPECT_EQ(configuration.lastInputManagerListener.get(), &early);
    EXPECT_EQ(configuration.varnholtCtrl.get(), early.varnholtCtrl.get());
}

} // namespace
