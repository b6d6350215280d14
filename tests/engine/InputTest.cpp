/*
 * Checks keyboard, mouse, touch and gamepad state, and the actions bound to them, by injecting
 * device events in place of real hardware. A test injects one frame's events into InputDevices,
 * calls Step() to advance the frame, and then reads either the device state or the action events
 * that ActionsFixture has collected. Press and release edges last for a single frame, so where a
 * Step() stands is part of what is being tested. The JSON tests load assets from text, write them
 * back, and feed in damaged input, checking the number of logged errors together with the
 * resulting bindings.
 */
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputDevices.h"
#include "tests/support/HeadlessFixture.h"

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
using engine::InputActionAsset;
using engine::InputDevices;
using engine::Key;
using engine::MouseButton;
using engine::Vec2;

// Id under which ConnectPad registers its pad; injected pad events must carry the same id to reach
// it. Tests that need two pads register ids 1 and 2 themselves.
constexpr int PAD = 7;

// A small map in the game's shape: schemes, composites, press interactions, processors.
constexpr const char* TEST_MAP = R"json({
  "name": "TestControls",
  "maps": [ { "name": "Gameplay", "id": "map-1",
    "actions": [
      { "name": "RightFire", "type": "Button", "id": "a-rf", "expectedControlType": "Button" },
      { "name": "LeftFire", "type": "Button", "id": "a-lf", "expectedControlType": "Button" },
      { "name": "Jump", "type": "Button", "id": "a-jump", "interactions": "Press" },
      { "name": "Map", "type": "Button", "id": "a-map", "interactions": "Press(behavior=1)" },
      { "name": "Submit", "type": "Button", "id": "a-sub", "interactions": "Press(pressPoint=0.9,behavior=1)" },
      { "name": "MoveKeyboardHorizontal", "type": "Value", "id": "a-mkh", "expectedControlType": "Vector2",
        "initialStateCheck": true },
      { "name": "MoveDPadHorizontal", "type": "Value", "id": "a-mdh", "initialStateCheck": true },
      { "name": "MoveJoystickHorizontal", "type": "PassThrough", "id": "a-mjh" },
      { "name": "NavigationUI", "type": "PassThrough", "id": "a-nav", "expectedControlType": "Vector2" },
      { "name": "Left Click", "type": "PassThrough", "id": "a-click" }
    ],
    "bindings": [
      { "id": "b-rf-key", "path": "<Keyboard>/#(E)", "groups": "Keyboard", "action": "RightFire" },
      { "id": "b-rf-trigger", "path": "<Gamepad>/rightTrigger", "groups": "Gamepad", "action": "RightFire" },
      { "id": "b-lf-key", "path": "<Keyboard>/q", "groups": "Keyboard", "action": "LeftFire" },
      { "id": "b-lf-shoulder", "path": "<Gamepad>/leftShoulder", "groups": "Gamepad", "action": "LeftFire" },
      { "id": "b-jump", "path": "<Keyboard>/space", "groups": "Keyboard", "action": "Jump" },
      { "id": "b-map-key", "path": "<Keyboard>/#(V)", "groups": "Keyboard", "action": "Map" },
      { "id": "b-map-pad", "path": "<Gamepad>/buttonNorth", "groups": "Gamepad", "action": "Map" },
      { "id": "b-sub-key", "path": "<Keyboard>/enter", "groups": "Keyboard", "action": "Submit" },
      { "id": "b-sub-pad", "path": "<Gamepad>/buttonSouth", "groups": "Gamepad", "action": "Submit",
        "interactions": "Press(behavior=2)" },
      { "id": "b-mkh", "name": "Horizontal (KeyBoard)", "path": "1DAxis", "action": "MoveKeyboardHorizontal",
        "isComposite": true },
      { "id": "b-mkh-n", "name": "Negative", "path": "<Keyboard>/#(Q)", "groups": "Keyboard",
        "action": "MoveKeyboardHorizontal", "isPartOfComposite": true },
      { "id": "b-mkh-p", "name": "Positive", "path": "<Keyboard>/#(D)", "groups": "Keyboard",
        "action": "MoveKeyboardHorizontal", "isPartOfComposite": true },
      { "id": "b-mjh", "name": "Horizontal (Gamepad)", "path": "1DAxis", "action": "MoveJoystickHorizontal",
        "isComposite": true },
      { "id": "b-mjh-n", "name": "negative", "path": "<Gamepad>/leftStick/left", "groups": "Gamepad",
        "action": "MoveJoystickHorizontal", "isPartOfComposite": true },
      { "id": "b-mjh-p", "name": "positive", "path": "<Gamepad>/leftStick/right", "groups": "Gamepad",
        "action": "MoveJoystickHorizontal", "isPartOfComposite": true },
      { "id": "b-mdh", "name": "1D Axis (D-Pad)", "path": "1DAxis", "interactions": "Press",
        "processors": "NormalizeVector2", "action": "MoveDPadHorizontal", "isComposite": true },
      { "id": "b-mdh-n", "name": "Negative", "path": "<Gamepad>/dpad/left", "groups": "Gamepad",
        "processors": "StickDeadzone", "action": "MoveDPadHorizontal", "isPartOfComposite": true },
      { "id": "b-mdh-p", "name": "Positive", "path": "<Gamepad>/dpad/right", "groups": "Gamepad",
        "action": "MoveDPadHorizontal", "isPartOfComposite": true },
      { "id": "b-nav", "name": "Keyboard", "path": "2DVector", "action": "NavigationUI", "isComposite": true },
      { "id": "b-nav-u", "name": "up", "path": "<Keyboard>/w", "groups": "Keyboard", "action": "NavigationUI",
        "isPartOfComposite": true },
      { "id": "b-nav-d", "name": "down", "path": "<Keyboard>/#(S)", "groups": "Keyboard", "action": "NavigationUI",
        "isPartOfComposite": true },
      { "id": "b-nav-l", "name": "left", "path": "<Keyboard>/a", "groups": "Keyboard", "action": "NavigationUI",
        "isPartOfComposite": true },
      { "id": "b-nav-r", "name": "RIGHT", "path": "<Keyboard>/#(D)", "groups": "Keyboard", "action": "NavigationUI",
        "isPartOfComposite": true },
      { "id": "b-nav-pad", "path": "<Gamepad>/dpad", "groups": "Gamepad", "action": "NavigationUI" },
      { "id": "b-click", "path": "<Touchscreen>/touch*/press", "groups": "Keyboard;Gamepad", "action": "Left Click" }
    ] } ],
  "controlSchemes": [
    { "name": "Keyboard", "bindingGroup": "Keyboard",
      "devices": [ { "devicePath": "<Keyboard>", "isOptional": false }, { "devicePath": "<Mouse>", "isOptional": false } ] },
    { "name": "Gamepad", "bindingGroup": "Gamepad", "devices": [ { "devicePath": "<Gamepad>", "isOptional": false } ] }
  ] })json";

// Base for the tests that need devices but no loaded map. It connects no pad by itself, so a test
// can start from the state without one.
class InputFixture : public testing_support::HeadlessFixture
{
protected:
    InputDevices& Devices() { return Game().Service<InputDevices>(); }
    void ConnectPad(GamepadFamily family = GamepadFamily::Xbox)
    {
        Devices().InjectPadConnected(PAD, "pad", family);
        // Steps once so that the pad is in place before the caller injects events for it.
        Step();
    }
};

// Loads the test map, enables it and writes every action event as "Action:phase".
class ActionsFixture : public InputFixture
{
protected:
    // Order matters: handlers are attached before Enable(), so events raised by enabling would be
    // recorded too, and the pad connects last, so the Gamepad bindings have to pick up a device
    // that arrives after the asset is live.
    void SetUp() override
    {
        InputFixture::SetUp();
        std::string error;
        asset = InputActionAsset::FromJson(Game(), TEST_MAP, &error);
        // A fatal failure here makes gtest skip the test body, so the tests can use asset without
        // checking it; the parser's message is printed with the failure.
        ASSERT_TRUE(asset) << error;
        for (const auto& map : asset->Maps())
            for (const auto& action : map->Actions())
            {
                // Copied into each handler by value, because the handlers outlive this loop.
                const std::string name = action->Name();
                action->started.Add([this, name](const auto&) { events.push_back(name + ":started"); });
                action->performed.Add([this, name](const auto&) { events.push_back(name + ":performed"); });
                action->canceled.Add([this, name](const auto&) { events.push_back(name + ":canceled"); });
            }
        asset->Enable();
        ConnectPad();
    }
    void TearDown() override
    {
        // The handlers hold a pointer to this fixture and the asset was built from Game(), so the
        // asset goes first, before the base class tears down.
        asset.reset();
        InputFixture::TearDown();
    }
    // The name must exist in TEST_MAP, since the result is dereferenced without a check.
    engine::InputAction& Action(const char* name) { return *asset->FindAction(name); }
    // Events of the named action only.
    std::vector<std::string> EventsOf(const std::string& name) const
    {
        std::vector<std::string> out;
        // The colon belongs to the prefix so that one action name cannot match a longer one that
        // starts the same way. For "Map" the prefix is "Map:", and "Map:started" comes out as
        // "started".
        for (const std::string& e : events)
            if (e.rfind(name + ":", 0) == 0)
                out.push_back(e.substr(name.size() + 1));
        return out;
    }

    std::unique_ptr<InputActionAsset> asset;
    // Events of all actions in the order they fired, growing until a test clears it. Tests that
    // compare the list without clearing it first also rely on SetUp having raised nothing for the
    // action they look at.
    std::vector<std::string> events;
};

// Both edges must survive when down and up arrive between two steps; a device that compared only
// the held state at the frame boundaries would lose the tap altogether.
TEST_F(InputFixture, KeyTappedWithinOneFrameReadsPressedAndReleased)
{
    InputDevices& d = Devices();
    d.InjectKeyDown(Key::Space);
    d.InjectKeyUp(Key::Space);
    Step();
    // Taken once by reference, so the checks after later steps see the current state and not a
    // snapshot.
    const engine::Keyboard& k = d.GetKeyboard();
    EXPECT_TRUE(k.WasPressedThisFrame(Key::Space));
    EXPECT_TRUE(k.WasReleasedThisFrame(Key::Space));
    EXPECT_FALSE(k.IsHeld(Key::Space));
    EXPECT_TRUE(k.AnyKeyPressedThisFrame());
    // With nothing injected, this frame drops the edges of the previous one.
    Step();
    EXPECT_FALSE(k.WasPressedThisFrame(Key::Space));
    EXPECT_FALSE(k.AnyKeyPressedThisFrame());

    d.InjectKeyDown(Key::LeftShift);
    d.InjectKeyDown(Key::LeftShift); // a repeat is not a second press
    Step();
    EXPECT_TRUE(k.IsHeld(Key::LeftShift));
    // Holding carries over without new events, while the press edge does not.
    Step();
    EXPECT_TRUE(k.IsHeld(Key::LeftShift));
    EXPECT_FALSE(k.WasPressedThisFrame(Key::LeftShift));
    EXPECT_TRUE(k.AnyKeyHeld());
}

// The names used in binding paths are looked up without regard to case: "leftShift" and
// "LeftArrow" are both accepted although their first letters differ in case.
TEST_F(InputFixture, KeyNamesAreOneVocabularyIgnoringCase)
{
    struct Case
    {
        const char* name;
        Key key;
    };
    const Case cases[] = {{"a", Key::A},
                          {"digit1", Key::Digit1},
                          {"space", Key::Space},
                          {"LeftArrow", Key::LeftArrow},
                          {"Numpad0", Key::Numpad0},
                          {"leftShift", Key::LeftShift},
                          {"f1", Key::F1},
                          {"escape", Key::Escape}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(engine::KeyFromName(c.name).has_value());
        EXPECT_EQ(*engine::KeyFromName(c.name), c.key);
        // Round trip: the name that KeyName gives for a key must lead back to the same key, though
        // its spelling may differ from the one in the table.
        EXPECT_EQ(*engine::KeyFromName(engine::KeyName(c.key)), c.key);
    }
    // An unknown or empty name gives an empty optional, not some default key.
    EXPECT_FALSE(engine::KeyFromName("notAKey").has_value());
    EXPECT_FALSE(engine::KeyFromName("").has_value());
}

// Losing focus has to look like a real release on every kind of device, because the matching
// key-up may never arrive once another window has the input.
TEST_F(InputFixture, FocusLossReleasesEverythingHeld)
{
    ConnectPad();
    InputDevices& d = Devices();
    d.InjectKeyDown(Key::W);
    d.InjectMouseButton(MouseButton::Left, true);
    d.InjectPadButton(PAD, GamepadButton::LeftShoulder, true);
    // The trigger is set as an axis but is also read below as a button, so both views have to fall
    // back to rest.
    d.InjectPadAxis(PAD, GamepadAxis::RightTrigger, 1.0f);
    d.InjectTouch(3, engine::TouchPhase::Began, {10, 10});
    Step();
    // Guards the checks below: if W had never been held, they would prove nothing about losing
    // focus.
    ASSERT_TRUE(d.GetKeyboard().IsHeld(Key::W));
    d.InjectFocusLost();
    Step();
    const engine::Gamepad& pad = *d.FindGamepad(PAD);
    EXPECT_FALSE(d.GetKeyboard().IsHeld(Key::W));
    // The release edge is reported as for an ordinary key-up, so code that waits for a release is
    // not left hanging.
    EXPECT_TRUE(d.GetKeyboard().WasReleasedThisFrame(Key::W));
    EXPECT_FALSE(d.GetMouse().IsHeld(MouseButton::Left));
    EXPECT_FALSE(pad.IsHeld(GamepadButton::LeftShoulder));
    EXPECT_FALSE(pad.IsHeld(GamepadButton::RightTrigger));
    EXPECT_EQ(pad.Axis(GamepadAxis::RightTrigger), 0.0f);
    // The touch is still listed in this frame with phase Canceled. Ended would read as a finished
    // tap.
    ASSERT_NE(d.GetTouchscreen().Find(3), nullptr);
    EXPECT_EQ(d.GetTouchscreen().Find(3)->phase, engine::TouchPhase::Canceled);
}

// Motor speeds go to the current pad, which is the one used last. The test moves that role from
// pad 1 to pad 2 and back again by disconnecting pad 2.
TEST_F(InputFixture, RumbleIsClampedAndRecordedOnTheCurrentPad)
{
    InputDevices& d = Devices();
    d.SetMotorSpeeds(1.0f, 1.0f); // no pad: nothing happens, nothing breaks
    std::vector<engine::RumbleCall> applied;
    d.InjectPadConnected(1, "first", GamepadFamily::PlayStation);
    // Only the second pad gets a rumble callback, so applied shows what reached that pad; the
    // first is checked through its stored motor values and its call record.
    d.InjectPadConnected(2, "second", GamepadFamily::Xbox, [&](float lo, float hi) { applied.push_back({lo, hi}); });
    Step();
    d.InjectPadButton(1, GamepadButton::ButtonSouth, true); // the first pad becomes the current one
    Step();
    ASSERT_EQ(d.CurrentGamepad()->Id(), 1);
    // Speeds are limited to 0..1, so 1.5 becomes 1.0 and -0.2 becomes 0.0.
    d.SetMotorSpeeds(1.5f, -0.2f);
    EXPECT_FLOAT_EQ(d.FindGamepad(1)->Motors().lowFrequency, 1.0f);
    EXPECT_FLOAT_EQ(d.FindGamepad(1)->Motors().highFrequency, 0.0f);

    // Moving a stick far out makes a pad current just as a button press does.
    d.InjectPadAxis(2, GamepadAxis::LeftStickX, 0.9f);
    Step();
    ASSERT_EQ(d.CurrentGamepad()->Id(), 2);
    d.SetMotorSpeeds(0.25f, 0.75f);
    // Exactly one call: the earlier speeds meant for pad 1 did not leak to this pad.
    ASSERT_EQ(applied.size(), 1u);
    EXPECT_FLOAT_EQ(applied[0].lowFrequency, 0.25f);
    EXPECT_FLOAT_EQ(applied[0].highFrequency, 0.75f);

    // Resets the motors of both pads, not just the current one. Pad 1 still had its low motor at
    // 1.0 from before the switch.
    d.ResetHaptics();
    for (int id : {1, 2})
    {
        EXPECT_EQ(d.FindGamepad(id)->Motors().lowFrequency, 0.0f);
        EXPECT_EQ(d.FindGamepad(id)->Motors().highFrequency, 0.0f);
    }
    // Two records: the clamped call and the reset. The call made before any pad was connected left
    // no trace.
    EXPECT_EQ(d.FindGamepad(1)->RumbleCalls().size(), 2u);
    EXPECT_EQ(d.FindGamepad(1)->Family(), GamepadFamily::PlayStation);

    d.InjectPadDisconnected(2);
    Step();
    EXPECT_EQ(d.FindGamepad(2), nullptr);
    // With pad 2 gone, the remaining pad becomes current again.
    EXPECT_EQ(d.CurrentGamepad()->Id(), 1);
}

// Follows one simulated touch through its whole life: Began, Moved, Stationary, Ended, then gone.
// The first part shows that the mouse makes no touches while simulation is off.
TEST_F(InputFixture, MouseLeftButtonMakesTouchZeroWhenSimulating)
{
    InputDevices& d = Devices();
    // Also sets the starting point for the delta checked later: from (5, 5) to (10, 20) is (5,
    // 15).
    d.InjectMouseMove({5, 5});
    d.InjectMouseButton(MouseButton::Left, true);
    Step();
    EXPECT_FALSE(d.GetTouchscreen().IsPresent());
    EXPECT_TRUE(d.GetTouchscreen().Touches().empty());
    // Lets go before simulation is turned on, so the touch below begins with a fresh press.
    d.InjectMouseButton(MouseButton::Left, false);
    Step();

    d.SetTouchSimulation(true);
    // Takes effect at once, with no Step() in between.
    EXPECT_TRUE(d.GetTouchscreen().IsPresent());
    d.InjectMouseMove({10, 20});
    d.InjectMouseButton(MouseButton::Left, true);
    Step();
    const engine::Touchscreen& ts = d.GetTouchscreen();
    ASSERT_EQ(ts.Touches().size(), 1u);
    EXPECT_EQ(ts.Touches()[0].id, 0);
    EXPECT_EQ(ts.Touches()[0].phase, engine::TouchPhase::Began);
    EXPECT_EQ(d.GetMouse().Delta(), Vec2(5, 15));
    d.InjectMouseMove({30, 40});
    Step();
    EXPECT_EQ(ts.Touches()[0].phase, engine::TouchPhase::Moved);
    EXPECT_EQ(ts.Touches()[0].position, Vec2(30, 40));
    // The start stays where the button went down, while position follows the mouse.
    EXPECT_EQ(ts.Touches()[0].startPosition, Vec2(10, 20));
    // A frame without movement turns a held touch from Moved to Stationary.
    Step();
    EXPECT_EQ(ts.Touches()[0].phase, engine::TouchPhase::Stationary);
    d.InjectMouseButton(MouseButton::Left, false);
    Step();
    // The ended touch stays listed for this one frame so that readers can see it finish; the next
    // step removes it.
    EXPECT_EQ(ts.Touches()[0].phase, engine::TouchPhase::Ended);
    EXPECT_TRUE(ts.PrimaryReleasedThisFrame());
    Step();
    EXPECT_TRUE(ts.Touches().empty());
}

// Key values name positions on a US keyboard, and a layout says which character each position
// prints. On AZERTY the Q and A positions trade places, so the character "Q" is found at Key::A
// and "a" at Key::Q, whatever the letter case.
TEST_F(InputFixture, LayoutMapsCharactersToKeys)
{
    const auto us = engine::KeyboardLayout::Us();
    const auto fr = engine::KeyboardLayout::Azerty();
    EXPECT_EQ(us.KeyForCharacter("Q"), Key::Q);
    EXPECT_EQ(fr.KeyForCharacter("Q"), Key::A);
    EXPECT_EQ(fr.KeyForCharacter("a"), Key::Q);
    EXPECT_EQ(fr.KeyForCharacter("m"), Key::Semicolon);
    // A layout can hold characters outside ASCII, so the lookup takes a string and not a single
    // char.
    EXPECT_EQ(fr.KeyForCharacter("é"), Key::Digit2);
    EXPECT_EQ(fr.CharacterOf(Key::W), "z");
    // A character that the layout has no key for gives an empty optional.
    EXPECT_FALSE(us.KeyForCharacter("é").has_value());
}

// Device events against action events, frame by frame.
TEST_F(ActionsFixture, DeviceEventsAgainstActionEvents)
{
    using Inject = std::function<void(InputDevices&)>;
    // One scenario. frames and want must have the same length, since one index walks through both.
    struct Case
    {
        const char* what;
        const char* action;
        std::vector<Inject> frames;                 // one injection per frame
        std::vector<std::vector<std::string>> want; // events of the action after each frame
    };
    // The returned function copies k and down, because it runs long after this helper has
    // returned.
    auto key = [](Key k, bool down) -> Inject
    { return [=](InputDevices& d) { down ? d.InjectKeyDown(k) : d.InjectKeyUp(k); }; };
    auto button = [](GamepadButton b, bool down) -> Inject
    { return [=](InputDevices& d) { d.InjectPadButton(PAD, b, down); }; };
    auto trigger = [](float v) -> Inject
    { return [=](InputDevices& d) { d.InjectPadAxis(PAD, GamepadAxis::RightTrigger, v); }; };
    // Puts both edges into one frame, which two separate key() entries cannot do as they would be
    // a step apart.
    auto tap = [](Key k) -> Inject
    {
        return [=](InputDevices& d)
        {
            d.InjectKeyDown(k);
            d.InjectKeyUp(k);
        };
    };
    // The cases run one after another on the same devices, so each has to end with its controls
    // released. Submit appears twice because its pad binding carries its own Press(behavior=2),
    // which performs on both edges, while its key uses the action's behavior=1 and performs on
    // release only. In the trigger case 0.3 starts the action, 0.6 performs it, 0.45 raises
    // nothing, and only the return to 0 cancels it.
    const Case cases[] = {
        {"plain button: press starts and performs, release cancels",
         "RightFire",
         {key(Key::E, true), key(Key::E, false)},
         {{"started", "performed"}, {"canceled"}}},
        {"press behaviour 0 acts on press",
         "Jump",
         {key(Key::Space, true), key(Key::Space, false)},
         {{"started", "performed"}, {"canceled"}}},
        {"press behaviour 1 acts on release",
         "Map",
         {key(Key::V, true), key(Key::V, false)},
         {{"started"}, {"performed"}}},
        {"press behaviour 2 acts on press and on release",
         "Submit",
         {button(GamepadButton::ButtonSouth, true), button(GamepadButton::ButtonSouth, false)},
         {{"started", "performed"}, {"performed"}}},
        {"the action's own press point 0.9 is reached by a key",
         "Submit",
         {key(Key::Enter, true), key(Key::Enter, false)},
         {{"started"}, {"performed"}}},
        {"a tap within one frame still acts on release", "Map", {tap(Key::V)}, {{"started", "performed"}}},
        {"two controls: releasing one of two held keeps the action",
         "LeftFire",
         {key(Key::Q, true), button(GamepadButton::LeftShoulder, true), key(Key::Q, false),
          button(GamepadButton::LeftShoulder, false)},
         {{"started", "performed"}, {}, {}, {"canceled"}}},
        {"trigger: started on actuation, performed at the press point",
         "RightFire",
         {trigger(0.3f), trigger(0.6f), trigger(0.45f), trigger(0.0f)},
         {{"started"}, {"performed"}, {}, {"canceled"}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        for (std::size_t f = 0; f < c.frames.size(); ++f)
        {
            // Cleared for each frame, so want[f] lists only what that frame raised.
            events.clear();
            c.frames[f](Devices());
            Step();
            // Filtered by action because keys are shared: Q also drives MoveKeyboardHorizontal,
            // whose events do not belong in this comparison.
            EXPECT_EQ(EventsOf(c.action), c.want[f]) << "frame " << f;
        }
        // An idle frame between cases, so that the release edge of one is over before the next
        // begins.
        Step();
    }
}

// Polling must agree with the press point, not with mere movement: at 0.4 the trigger already has
// a readable value but does not yet count as pressed, and at 0.8 it does.
TEST_F(ActionsFixture, PressedAndReleasedThisFrameFollowThePressPoint)
{
    engine::InputAction& fire = Action("RightFire");
    Devices().InjectPadAxis(PAD, GamepadAxis::RightTrigger, 0.4f);
    Step();
    EXPECT_FALSE(fire.WasPressedThisFrame());
    EXPECT_FLOAT_EQ(fire.ReadValue<float>(), 0.4f);
    Devices().InjectPadAxis(PAD, GamepadAxis::RightTrigger, 0.8f);
    Step();
    EXPECT_TRUE(fire.WasPressedThisFrame());
    EXPECT_TRUE(fire.IsPressed());
    // Still held at 0.8, so only the edge goes away.
    Step();
    EXPECT_FALSE(fire.WasPressedThisFrame());
    EXPECT_TRUE(fire.IsPressed());
    Devices().InjectPadAxis(PAD, GamepadAxis::RightTrigger, 0.0f);
    Step();
    EXPECT_TRUE(fire.WasReleasedThisFrame());
    EXPECT_FALSE(fire.IsPressed());
}

// The Press interaction limits events, not the value: five frames held give one started and one
// performed, yet each frame reads 1.0.
TEST_F(ActionsFixture, HeldDpadSteersEveryFrameThoughItsPressActsOnce)
{
    engine::InputAction& dpad = Action("MoveDPadHorizontal");
    Devices().InjectPadButton(PAD, GamepadButton::DpadRight, true);
    for (int frame = 0; frame < 5; ++frame)
    {
        Step();
        EXPECT_FLOAT_EQ(dpad.ReadValue<float>(), 1.0f) << "frame " << frame; // the vector processor leaves a float be
    }
    // Compares everything recorded since SetUp, so a repeated performed in any of the five frames
    // would show up here.
    EXPECT_EQ(EventsOf("MoveDPadHorizontal"), (std::vector<std::string>{"started", "performed"}));
    // Changes direction within a single frame. The value must go straight to -1, and the
    // StickDeadzone processor on the left part leaves a full press unchanged.
    Devices().InjectPadButton(PAD, GamepadButton::DpadRight, false);
    Devices().InjectPadButton(PAD, GamepadButton::DpadLeft, true);
    Step();
    EXPECT_FLOAT_EQ(dpad.ReadValue<float>(), -1.0f);
}

// The parts of a composite are combined into one value. Their names match in any letter case, as
// TEST_MAP spells them "RIGHT", "Negative" and "negative".
TEST_F(ActionsFixture, CompositesReadTheirParts)
{
    engine::InputAction& nav = Action("NavigationUI");
    Devices().InjectKeyDown(Key::W);
    Devices().InjectKeyDown(Key::D);
    Step();
    const Vec2 v = nav.ReadValue<Vec2>();
    // W and D together give (1, 1), scaled to length 1 so that a diagonal is no faster than a
    // straight move: each component is the root of 0.5, about 0.707.
    EXPECT_NEAR(v.x, std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(v.y, std::sqrt(0.5f), 1e-5f);

    // The one-axis composite: D is its positive part; Q by character its negative part.
    engine::InputAction& axis = Action("MoveKeyboardHorizontal");
    // D has been held since the vector check above and serves both composites at once.
    EXPECT_FLOAT_EQ(axis.ReadValue<float>(), 1.0f);
    Devices().InjectKeyDown(Key::Q);
    Step();
    // Both parts held cancel out: 1 - 1 = 0.
    EXPECT_FLOAT_EQ(axis.ReadValue<float>(), 0.0f);
    Devices().InjectKeyUp(Key::D);
    Step();
    EXPECT_FLOAT_EQ(axis.ReadValue<float>(), -1.0f);

    // The stick axis passes every change and rests inside the dead zone.
    engine::InputAction& stick = Action("MoveJoystickHorizontal");
    // A drift of 0.05 must read as exactly 0, while a full deflection to the left reads -1 through
    // the negative part.
    Devices().InjectPadAxis(PAD, GamepadAxis::LeftStickX, 0.05f);
    Step();
    EXPECT_FLOAT_EQ(stick.ReadValue<float>(), 0.0f);
    Devices().InjectPadAxis(PAD, GamepadAxis::LeftStickX, -1.0f);
    Step();
    EXPECT_FLOAT_EQ(stick.ReadValue<float>(), -1.0f);
}

// A path such as <Keyboard>/q means a position, and one such as <Keyboard>/#(Q) means whichever
// key prints that character.
TEST_F(ActionsFixture, CharacterBindingsFollowTheLayoutAndPositionsDoNot)
{
    // The asset is already enabled here, so live bindings have to follow a layout change without
    // being enabled again.
    Devices().SetLayout(engine::KeyboardLayout::Azerty());
    // On AZERTY the key in the Q position prints A: LeftFire stays on it, the axis moves to the A position.
    Devices().InjectKeyDown(Key::Q);
    Step();
    EXPECT_TRUE(Action("LeftFire").IsPressed());
    // Under the US layout this same key would have given -1.
    EXPECT_FLOAT_EQ(Action("MoveKeyboardHorizontal").ReadValue<float>(), 0.0f);
    // Up and down go into the same frame, moving the held key from the Q position to the A
    // position, which prints Q on AZERTY.
    Devices().InjectKeyUp(Key::Q);
    Devices().InjectKeyDown(Key::A);
    Step();
    EXPECT_FALSE(Action("LeftFire").IsPressed());
    EXPECT_FLOAT_EQ(Action("MoveKeyboardHorizontal").ReadValue<float>(), -1.0f);
}

// Labels show what is printed on the player's own keys, so a position binding changes its text
// with the layout and a character binding keeps it.
TEST_F(ActionsFixture, DisplayStringsFollowTheLayout)
{
    const engine::InputActionMap& map = *asset->FindMap("Gameplay");
    // Looks a binding up by its id. The id has to exist, since the index is dereferenced
    // unchecked.
    auto display = [&](const char* id) { return map.GetBindingDisplayString(*map.FindBindingIndex(id)); };
    EXPECT_EQ(display("b-jump"), "Space");
    EXPECT_EQ(display("b-rf-key"), "E");
    EXPECT_EQ(display("b-sub-key"), "Enter");
    // A composite shows its parts joined by a slash.
    EXPECT_EQ(display("b-mkh"), "Q/D");
    EXPECT_EQ(display("b-nav-pad"), "D-Pad");
    EXPECT_EQ(display("b-mjh-n"), "Left Stick Left");
    EXPECT_EQ(display("b-sub-pad"), "Button South");
    // Given a group, only the bindings of that group are listed; without one, all of the action's
    // bindings are joined by a bar.
    EXPECT_EQ(Action("LeftFire").GetBindingDisplayString("Keyboard"), "Q");
    EXPECT_EQ(Action("LeftFire").GetBindingDisplayString(), "Q | Left Shoulder");
    Devices().SetLayout(engine::KeyboardLayout::Azerty());
    EXPECT_EQ(display("b-lf-key"), "A"); // the Q position prints A
    // Unchanged, because these parts are bound by character.
    EXPECT_EQ(display("b-mkh"), "Q/D");
}

// While a text field has focus, keys write text and trigger nothing. The releases are stepped as
// well, because Map performs on release and would otherwise slip through.
TEST_F(ActionsFixture, TypingIntoAFocusedFieldFiresNoAction)
{
    Devices().SetTextFocus(true);
    for (Key k : {Key::E, Key::Q, Key::V, Key::Space, Key::D})
        Devices().InjectKeyDown(k);
    Devices().InjectText("eqv d");
    Step();
    for (Key k : {Key::E, Key::Q, Key::V, Key::Space, Key::D})
        Devices().InjectKeyUp(k);
    Step();
    // Covers all actions and phases since SetUp. The message is evaluated only when the check
    // fails, so front() is not called on an empty list.
    EXPECT_TRUE(events.empty()) << events.front();
    EXPECT_EQ(Devices().GetKeyboard().TextThisFrame(), ""); // the field read its text a frame earlier
    // The pad still plays while a field has focus.
    Devices().InjectPadButton(PAD, GamepadButton::LeftShoulder, true);
    Step();
    EXPECT_EQ(EventsOf("LeftFire"), (std::vector<std::string>{"started", "performed"}));

    // A key held when the field takes focus lets go of its action.
    Devices().SetTextFocus(false);
    Devices().InjectKeyDown(Key::E);
    Step();
    // Drops the events of pressing E, leaving only what taking focus causes.
    events.clear();
    Devices().SetTextFocus(true);
    Step();
    // Canceled although E was never released, so fire does not stay on while the player types.
    EXPECT_EQ(EventsOf("RightFire"), (std::vector<std::string>{"canceled"}));
}

// Carries a rebinding through a simulated restart: save, build a new asset, load, and play. Only
// the path is overridden, so Map must keep its behavior=1 and perform on release.
TEST_F(ActionsFixture, OverrideWrittenReadBackAndAppliedKeepsInteractions)
{
    ASSERT_TRUE(asset->ApplyBindingOverride("b-map-key", "<Keyboard>/m"));
    const std::string saved = asset->SaveBindingOverridesAsJson();
    // The saved text has no blanks around the colon, and this search depends on that.
    EXPECT_NE(saved.find("\"path\":\"<Keyboard>/m\""), std::string::npos) << saved;

    // A fresh asset (the next start) reads the overrides back.
    asset = InputActionAsset::FromJson(Game(), TEST_MAP);
    ASSERT_TRUE(asset);
    ASSERT_TRUE(asset->LoadBindingOverridesFromJson(saved));
    // Replacing the asset dropped the fixture's handlers and its enabled state, so both are set up
    // anew here.
    asset->Enable();
    std::vector<std::string> mapEvents;
    engine::InputAction& map = *asset->FindAction("Gameplay/Map");
    // Records the control path as well, to show that the event came from the new key.
    map.started.Add([&](const auto& c) { mapEvents.push_back("started " + c.controlPath); });
    map.performed.Add([&](const auto&) { mapEvents.push_back("performed"); });

    Devices().InjectKeyDown(Key::V);
    Step();
    Devices().InjectKeyUp(Key::V);
    Step();
    // An override replaces the default path and does not add a second one.
    EXPECT_TRUE(mapEvents.empty()) << "the old key still acts";

    Devices().InjectKeyDown(Key::M);
    Step();
    EXPECT_EQ(mapEvents, (std::vector<std::string>{"started <Keyboard>/m"}));
    Devices().InjectKeyUp(Key::M);
    Step();
    EXPECT_EQ(mapEvents, (std::vector<std::string>{"started <Keyboard>/m", "performed"})) << "release-only kept";
    EXPECT_EQ(
        asset->FindMap("Gameplay")->GetBindingDisplayString(*asset->FindMap("Gameplay")->FindBindingIndex("b-map-key")),
        "M");

    // The whole map written back keeps the override visible and loads to the same map.
    const std::string json = asset->ToJson();
    // A whole map keeps the default in "path" and the override beside it in "overridePath",
    // whereas the saved overrides use "path" for the new value.
    EXPECT_NE(json.find("\"overridePath\":\"<Keyboard>/m\""), std::string::npos);
    auto again = InputActionAsset::FromJson(Game(), json);
    ASSERT_TRUE(again);
    // Comparing the full text catches any field that is lost or changed on the way through.
    EXPECT_EQ(again->ToJson(), json);
    EXPECT_EQ(again->ControlSchemes().size(), 2u);
    EXPECT_EQ(again->FindControlScheme("Keyboard")->devices.size(), 2u);
}

// Rebinding takes the control away from an action that is in progress. Without a cancel the action
// would stay started, as the release of E no longer reaches it.
TEST_F(ActionsFixture, OverrideOfAHeldKeyDoesNotLeaveTheActionStarted)
{
    Devices().InjectKeyDown(Key::E);
    Step();
    events.clear();
    ASSERT_TRUE(asset->ApplyBindingOverride("b-rf-key", "<Keyboard>/r"));
    // Checked before any Step(): the cancel is raised inside ApplyBindingOverride itself.
    EXPECT_EQ(EventsOf("RightFire"), (std::vector<std::string>{"canceled"}));
    Devices().InjectKeyUp(Key::E);
    Step();
    // Still a single cancel, so the later release of the old key adds nothing.
    EXPECT_EQ(EventsOf("RightFire"), (std::vector<std::string>{"canceled"}));
}

// Loading overrides is all or nothing: one bad entry rejects the whole text and leaves every
// binding on its default.
TEST_F(ActionsFixture, DamagedOverridesKeepTheDefaultBindings)
{
    // The loads below are meant to log errors under "input".
    ExpectErrors("input");
    struct Case
    {
        const char* what;
        std::string json;
    };
    // A valid text, used only to make the truncated case.
    const std::string good = R"({"bindings":[{"action":"Gameplay/Map","id":"b-map-key","path":"<Keyboard>/m"}]})";
    // In the "unknown key" case the first entry is valid and only the second is bad, which shows
    // that good entries are not applied on their own.
    const Case cases[] = {
        {"cut in half", good.substr(0, good.size() / 2)},
        {"not an object", "[1,2]"},
        {"path of the wrong type", R"({"bindings":[{"id":"b-map-key","path":5}]})"},
        {"interactions of the wrong type",
         R"({"bindings":[{"id":"b-map-key","path":"<Keyboard>/m","interactions":1}]})"},
        {"unknown key",
         R"({"bindings":[{"id":"b-map-key","path":"<Keyboard>/m"},{"id":"b-jump","path":"<Keyboard>/é"}]})"},
        {"unknown interaction", R"({"bindings":[{"id":"b-map-key","path":"<Keyboard>/m","interactions":"hold"}]})"},
        {"empty text", ""},
    };
    engine::InputActionMap& map = *asset->FindMap("Gameplay");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(asset->ApplyBindingOverride("b-jump", "<Keyboard>/j")); // replaced by the load either way
        // Cleared so that the count below belongs to this load alone.
        Logs().Clear();
        EXPECT_FALSE(asset->LoadBindingOverridesFromJson(c.json));
        // One error for each rejected text, however many entries it holds.
        EXPECT_EQ(Logs().Count(engine::LogLevel::Error, "input"), 1u);
        // This includes the override just put on b-jump: a failed load also removes what was set
        // before.
        for (const engine::InputBinding& b : map.Bindings())
            EXPECT_FALSE(b.HasOverride()) << b.id;
    }
    // An entry for a binding that no longer exists is skipped, the rest applies.
    Logs().Clear();
    EXPECT_TRUE(asset->LoadBindingOverridesFromJson(
        R"({"bindings":[{"id":"gone","path":"<Keyboard>/k"},{"id":"b-map-key","path":"<Keyboard>/m"}]})"));
    EXPECT_EQ(Logs().Count(engine::LogLevel::Error), 0u);
    EXPECT_EQ(map.Bindings()[*map.FindBindingIndex("b-map-key")].EffectivePath(), "<Keyboard>/m");
}

// Two ways of narrowing a binding: by the device family named in its path, and by the mask set on
// the asset. It loads its own small map and connects its own two pads.
TEST_F(InputFixture, FamilyPathsMatchOnlyTheirPadsAndMasksHideOtherGroups)
{
    auto asset = InputActionAsset::FromJson(Game(), R"json({"maps":[{"name":"m",
        "actions":[{"name":"Score","type":"Button"},{"name":"Point","type":"PassThrough"}],
        "bindings":[{"path":"<DualShockGamepad>/touchpadButton","groups":"Gamepad","action":"Score"},
                    {"path":"<Keyboard>/tab","groups":"Keyboard","action":"Score"},
                    {"path":"<Mouse>/position","groups":"Keyboard&Mouse;Keyboard","action":"Point"}]}]})json");
    ASSERT_TRUE(asset);
    asset->Enable();
    engine::InputAction& score = *asset->FindAction("Score");
    Devices().InjectPadConnected(1, "xbox", GamepadFamily::Xbox);
    Devices().InjectPadConnected(2, "ps", GamepadFamily::PlayStation);
    // The press comes from the Xbox pad, which the <DualShockGamepad> path must ignore even though
    // the button is the same.
    Devices().InjectPadButton(1, GamepadButton::TouchpadButton, true);
    Step();
    EXPECT_FALSE(score.IsPressed());
    Devices().InjectPadButton(2, GamepadButton::TouchpadButton, true);
    Step();
    EXPECT_TRUE(score.IsPressed());

    asset->SetBindingMask("Keyboard"); // the pad binding now rests
    Step();
    // The button on pad 2 is still down, so setting the mask has to release an action that is
    // already held.
    EXPECT_FALSE(score.IsPressed());
    Devices().InjectKeyDown(Key::Tab);
    Devices().InjectMouseMove({12, 34});
    Step();
    EXPECT_TRUE(score.IsPressed());
    // Point lists two groups separated by a semicolon, and one of them is the mask's "Keyboard",
    // so it keeps working.
    EXPECT_EQ(asset->FindAction("Point")->ReadValue<Vec2>(), Vec2(12, 34));
}

// However the text is damaged, the caller gets a usable asset built from the defaults, and the
// fault is logged once.
TEST_F(InputFixture, DamagedActionsFileGivesTheBuiltInDefaults)
{
    ExpectErrors("input");
    const std::string defaults =
        R"({"name":"Defaults","maps":[{"name":"Gameplay","actions":[{"name":"Fire","type":"Button"}],)"
        R"("bindings":[{"path":"<Keyboard>/space","action":"Fire"}]}]})";
    struct Case
    {
        const char* what;
        std::string json;
    };
    const std::string full = TEST_MAP;
    // Some cases are sound JSON and wrong only in meaning: "up" is a part of 2DVector but not of
    // 1DAxis, and the binding of an unknown action points into an empty action list.
    const Case cases[] = {
        {"cut in half", full.substr(0, full.size() / 2)},
        {"maps of the wrong type", R"({"name":"x","maps":{}})"},
        {"action name of the wrong type", R"({"maps":[{"name":"m","actions":[{"name":3}]}]})"},
        {"flag of the wrong type",
         R"({"maps":[{"name":"m","actions":[{"name":"a"}],"bindings":[{"path":"2DVector","action":"a","isComposite":"yes"}]}]})"},
        {"unknown composite",
         R"({"maps":[{"name":"m","actions":[{"name":"a"}],"bindings":[{"path":"3DCube","action":"a","isComposite":true}]}]})"},
        {"unknown part",
         R"({"maps":[{"name":"m","actions":[{"name":"a"}],"bindings":[{"path":"1DAxis","action":"a","isComposite":true},)"
         R"({"name":"up","path":"<Keyboard>/w","action":"a","isPartOfComposite":true}]}]})"},
        {"unknown action type", R"({"maps":[{"name":"m","actions":[{"name":"a","type":"Toggle"}]}]})"},
        {"binding of an unknown action",
         R"({"maps":[{"name":"m","actions":[],"bindings":[{"path":"<Keyboard>/w","action":"a"}]}]})"},
        {"unknown processor", R"({"maps":[{"name":"m","actions":[{"name":"a","processors":"wobble"}]}]})"},
        {"unknown control",
         R"({"maps":[{"name":"m","actions":[{"name":"a"}],"bindings":[{"path":"<Gamepad>/buttonZ","action":"a"}]}]})"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Logs().Clear();
        auto asset = InputActionAsset::FromJsonOrDefaults(Game(), c.json, defaults);
        ASSERT_TRUE(asset);
        // The name shows which text was used, as none of the damaged ones is called "Defaults".
        EXPECT_EQ(asset->Name(), "Defaults");
        EXPECT_NE(asset->FindAction("Gameplay/Fire"), nullptr);
        EXPECT_EQ(Logs().Count(engine::LogLevel::Error, "input"), 1u);
    }
    // Both damaged: an empty asset rather than none.
    auto empty = InputActionAsset::FromJsonOrDefaults(Game(), "{", "[");
    // The result is non-null even now, so callers can go through Maps() without a special case.
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->Maps().empty());
}

} // namespace
