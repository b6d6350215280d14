/*
 * Checks how CheckControllerType picks the device the player is using from injected key, mouse,
 * pad and touch input, and how that choice decides whether rumble plays. A test adds the tracker
 * to a canvas, injects input and steps the game so that the tracker can react. The last device
 * used carries over to a tracker in the next scene, and a connected pad counts when nothing has
 * been used yet. PlayHaptics is run as a routine on a plain component, and the motor levels sent
 * to the pad are recorded.
 */
#include "input/CheckControllerType.h"

#include "core/GameConfigurationManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "tests/input/ScopedFixture.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace
{

using engine::GamepadButton;
using game::CheckControllerType;
using Device = CheckControllerType::DeviceType;

class TrackerFixture : public testing_support::ScopedFixture
{
protected:
    // Gives the current scene a new tracker; the scene test calls it again after each load to see
    // which type a fresh one starts with.
    CheckControllerType& AddTracker()
    {
        engine::GameObject& canvas = GetScene().CreateObject("Canvas");
        canvas.SetTag("Canvas");
        return canvas.AddComponent<CheckControllerType>();
    }
    game::GameConfigurationManager& Config() { return game::GameConfigurationManager::Of(Game()); }
};

TEST_F(TrackerFixture, FollowsTheDeviceThePlayerUses)
{
    CheckControllerType& tracker = AddTracker();
    Devices().InjectPadConnected(1, "pad", engine::GamepadFamily::Xbox);
    Step();
    struct Case
    {
        const char* what;
        std::function<void()> act;
        Device want;
    };
    // The order matters, because each case starts from the type the one before it left. The
    // drifting stick and the tiny mouse move come right after the other device was in use, so they
    // show that small movements do not switch.
    const std::vector<Case> cases = {
        {"a key", [&] { TapKey(engine::Key::F); }, Device::Keyboard},
        {"a pad button", [&] { TapPad(1, GamepadButton::ButtonSouth); }, Device::Gamepad},
        {"a big mouse move",
         [&]
         {
             // The mouse counts as the keyboard device. The pointer stays at 300, 300, where the
             // tiny move below begins.
             Devices().InjectMouseMove({300.0f, 300.0f});
             Step();
         },
         Device::Keyboard},
        {"a drifting stick",
         [&]
         {
             Devices().InjectPadAxis(1, engine::GamepadAxis::LeftStickX, 0.2f);
             Step();
         },
         Device::Keyboard},
        {"a leaning stick",
         [&]
         {
             Devices().InjectPadAxis(1, engine::GamepadAxis::LeftStickX, 0.9f);
             Step();
         },
         Device::Gamepad},
        {"a tiny mouse move",
         [&]
         {
             // The stick goes back to rest first, so the type cannot stay Gamepad merely because
             // the stick still leans at 0.9.
             Devices().InjectPadAxis(1, engine::GamepadAxis::LeftStickX, 0.0f);
             // From 300, 300 this is a shift of 2 and 1, too small to count as use.
             Devices().InjectMouseMove({302.0f, 301.0f});
             Step();
         },
         Device::Gamepad},
        {"a mouse click",
         [&]
         {
             Devices().InjectMouseButton(engine::MouseButton::Left, true);
             Step();
             Devices().InjectMouseButton(engine::MouseButton::Left, false);
             Step();
         },
         Device::Keyboard},
        {"a finger",
         [&]
         {
             Devices().InjectTouch(3, engine::TouchPhase::Began, {10.0f, 10.0f});
             Step();
         },
         Device::Touchscreen},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        c.act();
        EXPECT_EQ(tracker.currentType, c.want);
        EXPECT_EQ(tracker.IsCurrentDeviceKeyboard(), c.want == Device::Keyboard);
    }
    EXPECT_NE(GetScene().FindWithTag("Canvas")->GetComponent<CheckControllerType>(), nullptr); // it stays
}

TEST_F(TrackerFixture, StartsOnThePadOrTheKeyboardAndCarriesOverScenes)
{
    EXPECT_EQ(AddTracker().currentType, Device::Keyboard);
    Devices().InjectPadConnected(1, "pad", engine::GamepadFamily::Xbox);
    Step();
    Game().Scenes().Register("Next", 3, [](engine::Scene&) {});
    // With nothing used yet, a connected pad is taken as the device in hand.
    ASSERT_TRUE(Game().Scenes().LoadScene("Next"));
    Step();
    EXPECT_EQ(AddTracker().currentType, Device::Gamepad);

    // The pad stays connected, yet the next tracker starts on the keyboard: the last use outweighs
    // the presence of a pad and has to outlive the scene.
    TapKey(engine::Key::A);
    ASSERT_TRUE(Game().Scenes().LoadScene("Next"));
    Step();
    EXPECT_EQ(AddTracker().currentType, Device::Keyboard);
    EXPECT_TRUE(CheckControllerType::IsKeyboardInUse(GetScene()));
    EXPECT_TRUE(CheckControllerType::IsGamepadPresent(Game()));
}

// Runs the configuration's rumble as a screen does.
class RumbleCaller final : public engine::Component
{
};

TEST_F(TrackerFixture, RumblePlaysOnlyForAPadPlayer)
{
    Config().RumbleMultiplier = 1.0f;
    std::vector<std::pair<float, float>> motors;
    Devices().InjectPadConnected(1, "pad", engine::GamepadFamily::Xbox,
                                 [&motors](float low, float high) { motors.emplace_back(low, high); });
    AddTracker();
    auto& caller = GetScene().CreateObject("Caller").AddComponent<RumbleCaller>();
    Step();
    // Highest level sent to either motor since the last clear. It is 0 both when nothing was sent
    // and when zeros were sent.
    auto strongest = [&motors]
    {
        float m = 0.0f;
        for (auto [low, high] : motors)
            m = std::max({m, low, high});
        return m;
    };

    TapKey(engine::Key::A);
    // Cleared after the tap, so what is measured comes from the routine started next.
    motors.clear();
    caller.StartRoutine(Config().PlayHaptics(0.5f, 0.8f, 0.2f));
    // Half a second outlasts the 0.2 second rumble, so its stop falls within the recording as
    // well.
    StepSeconds(0.5f);
    EXPECT_EQ(strongest(), 0.0f) << "no rumble for a keyboard player";

    TapPad(1, GamepadButton::ButtonSouth);
    motors.clear();
    caller.StartRoutine(Config().PlayHaptics(0.5f, 0.8f, 0.2f));
    StepSeconds(0.5f);
    // The levels asked for are 0.5 and 0.8; with a multiplier of 1 the larger one arrives
    // unchanged.
    EXPECT_FLOAT_EQ(strongest(), 0.8f);
    ASSERT_FALSE(motors.empty());
    EXPECT_EQ(motors.back(), std::make_pair(0.0f, 0.0f)); // stopped after its time
}

} // namespace
