#pragma once
// A headless game with the input dispatch and a recording listener, for tests that inject key,
// pad and touch events and check what the listener is told.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/InputActionMap.h"
#include "engine/input/InputDevices.h"
#include "input/InputManagerListener.h"
#include "input/InputManagerListenerInterface.h"
#include "input/VarnholtControls.h"
#include "tests/support/HeadlessFixture.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace input_testing
{

constexpr int PAD = 3;

// Binding ids of the built-in description that tests rebind or look at.
constexpr const char* RIGHT_FIRE_KEY_ID = "5e49f28e-23f3-4dba-94a6-1da112a1c69b"; // "<Keyboard>/#(E)"
constexpr const char* LEFT_FIRE_KEY_ID = "1e841f31-96ed-4c40-8f93-5454a55e632c";  // "<Keyboard>/q"
constexpr const char* RELOAD_KEY_ID = "7ede13a2-1030-4bf1-8410-05906bdbeef8";     // "<Keyboard>/#(R)"
constexpr const char* AXIS_LEFT_ARROW_ID = "7ef45758-82a5-4b7e-8bef-98f302f76511";
constexpr const char* AXIS_RIGHT_ARROW_ID = "6382d6a5-1204-4b72-b8d4-48b0a08bf355";

// A screen or ship taking the input. Buttons and axis calls are written to separate lists, so a
// test of buttons is not drowned by the per-frame axis.
class RecordingListener final : public engine::Component, public game::InputManagerListenerInterface
{
public:
    // Calls the dispatch's per-frame step from its own, as the game's screens and ships do.
    void OnUpdate(float) override
    {
        if (driveDispatch)
            game::InputManagerListener::Of(Instance()).Update();
    }

    void JoysticLeft() override { AxisCall("JoysticLeft"); }
    void JoysticRight() override { AxisCall("JoysticRight"); }
    void JoysticHorizontalNeutral() override { AxisCall("JoysticHorizontalNeutral"); }
    void ClickOnScreen() override { AxisCall("ClickOnScreen"); }
    void RepairButtonUp() override { Button("RepairButtonUp"); }
    void OptionsButtonUp() override { Button("OptionsButtonUp"); }
    void MiniMapButtonUp() override { Button("MiniMapButtonUp"); }
    void PowerStackButtonUp() override { Button("PowerStackButtonUp"); }
    void StopButtonUp() override { Button("StopButtonUp"); }
    void SelectPadButtonUp() override { Button("SelectPadButtonUp"); }
    bool IsAnyButtonActionAvailable() override { return available; }
    bool IsMenu() override { return menu; }
    void JoysticTop() override { Button("JoysticTop"); }
    void JoysticBottom() override { Button("JoysticBottom"); }
    void JoysticVerticallNeutral() override { Button("JoysticVerticallNeutral"); }
    void FireOneButtonDown() override { Button("FireOneButtonDown"); }
    void FireOneButtonUp() override { Button("FireOneButtonUp"); }
    void FireTwoButtonDown() override { Button("FireTwoButtonDown"); }
    void FireTwoButtonUp() override { Button("FireTwoButtonUp"); }
    bool IsPlayerMoveAvailable() override { return true; }

    void Button(const char* name)
    {
        calls.push_back(name);
        everything->push_back(name);
    }
    void AxisCall(const char* name)
    {
        axisCalls.push_back(name);
        everything->push_back(name);
    }

    // The calls since the last take.
    std::vector<std::string> TakeCalls() { return std::exchange(calls, {}); }
    std::vector<std::string> TakeAxisCalls() { return std::exchange(axisCalls, {}); }

    bool available = true;
    bool menu = false;
    bool driveDispatch = true;
    std::vector<std::string> calls;
    std::vector<std::string> axisCalls;
    // Every call, readable after the component is gone.
    std::shared_ptr<std::vector<std::string>> everything = std::make_shared<std::vector<std::string>>();
};

class DispatchFixture : public testing_support::HeadlessFixture
{
protected:
    void SetUp() override
    {
        HeadlessFixture::SetUp();
        dispatch = &game::InputManagerListener::Of(Game());
    }

    engine::InputDevices& Devices() { return Game().Service<engine::InputDevices>(); }
    game::VarnholtControls& Controls() { return *dispatch->varnholtCtrl; }

    // A listener on a new object, registered as the current one.
    RecordingListener& AddListener(const std::string& name = "Listener")
    {
        auto& listener = GetScene().CreateObject(name).AddComponent<RecordingListener>();
        dispatch->SetCurrentInputListener(&listener);
        return listener;
    }

    void ConnectPad(engine::GamepadFamily family = engine::GamepadFamily::Xbox)
    {
        Devices().InjectPadConnected(PAD, "pad", family);
        Step();
    }

    // Index of a binding of "Gameplay" by id (fails the test when absent).
    std::size_t BindingIndex(const char* id)
    {
        const std::optional<std::size_t> index = Controls().Gameplay().Get().FindBindingIndex(id);
        EXPECT_TRUE(index.has_value()) << id;
        return index.value_or(0);
    }

    game::InputManagerListener* dispatch = nullptr;
};

} // namespace input_testing
