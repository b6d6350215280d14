// Steering by mouse on the real match scene with its whole HUD: a click on open sea moves the
// steering point and turns the ship; a click on a HUD element leaves the course alone.
#include "engine/core/GameObject.h"
#include "engine/input/Gamepad.h"
#include "engine/input/InputDevices.h"
#include "engine/input/Keyboard.h"
#include "engine/render/Camera.h"
#include "engine/services/Display.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "online/GameManager.h"
#include "online_ship/OnlineShip.h"
#include "tests/online/OnlineFixture.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace online_tests
{
namespace
{

using engine::Vec2;
using game::OnlineShip;

// Drives one client of a two-player free-for-all with raw mouse, keyboard and gamepad events and
// reads the outcome from that client's own ship. SetUp brings the match past its countdown and
// stores the ship whose steering point, direction and rotation the tests compare before and after
// the input. Clicks are given in pixels from the top left and turned over for the input device,
// while rounds of the hub carry each event through the game. Every test gets its own match, but
// the cases listed within one test share it.
const net::Properties FFA{{"map", 1}, {"mode", std::string("FFA")}, {"kills", 10}};

class SeaClickTest : public OnlineFixture
{
protected:
    // A fatal failure in here makes GoogleTest skip the test body, which is why the tests use own
    // and its target without checking them again.
    void SetUp() override
    {
        OnlineFixture::SetUp();
        a = &AddPeer("Anne");
        b = &AddPeer("Bart");
        ASSERT_TRUE(StartMatch({a, b}, FFA) && SpawnAll({a, b}));
        ASSERT_TRUE(RoundsUntil([&] { return a->Gm().TimeAmount <= 0.0f; })) << "the countdown ends";
        Round(2);
        own = a->ShipOf(a->Id());
        ASSERT_NE(own, nullptr);
        ASSERT_TRUE(own->target);
    }
    Vec2 Viewport() const
    {
        const engine::Display& display = a->game->Service<engine::Display>();
        return {static_cast<float>(display.Width()), static_cast<float>(display.Height())};
    }
    // A left click at a point given in screen pixels from the top left, down and up in one frame
    // as a quick click arrives.
    void ClickAt(Vec2 fromTopLeft)
    {
        engine::InputDevices& devices = a->game->Service<engine::InputDevices>();
        // The device counts y from the bottom, so on a display 720 high a point 100 from the top
        // goes in as 620.
        devices.InjectMouseMove({fromTopLeft.x, Viewport().y - fromTopLeft.y});
        devices.InjectMouseButton(engine::MouseButton::Left, true);
        devices.InjectMouseButton(engine::MouseButton::Left, false);
        Round(2);
    }
    Vec2 ScreenOf(Vec2 world) const { return engine::Camera::Main(*a->game)->WorldToScreen(world, Viewport()); }
    // Degrees between the bow and the way to a point.
    float OffBow(Vec2 point) const
    {
        // The dot product of two unit vectors is the cosine of the angle, clamped because rounding
        // just past 1 would make acos return NaN. The result has no side: 0 is dead ahead, 180
        // dead astern.
        const Vec2 bow = own->GetTransform().Up();
        const Vec2 to = (point - own->GetTransform().Position()).Normalized();
        return std::acos(std::clamp(bow.x * to.x + bow.y * to.y, -1.0f, 1.0f)) * 180.0f / engine::PI;
    }
    Peer* a = nullptr;
    Peer* b = nullptr;
    OnlineShip* own = nullptr;
};

TEST_F(SeaClickTest, AClickOnOpenSeaMovesThePointAndTheShipTurnsToIt)
{
    // Off the starboard bow, clear of the HUD in the middle of the screen.
    const Vec2 point =
        own->GetTransform().Position() + own->GetTransform().Up() * 4.0f + own->GetTransform().Right() * 5.0f;
    const Vec2 screen = ScreenOf(point);
    // A HUD element over this point would take the click, and the test would then fail for a
    // reason unrelated to steering.
    ASSERT_EQ(engine::EventSystem::Current(*a->game)->RaycastScreen(screen), nullptr) << "open sea on the screen";
    // Four ahead and five to the side gives atan(5/4), about 51 degrees, so the turn must bring it
    // below about 36.
    const float before = OffBow(point);
    ASSERT_GT(before, 30.0f);
    ClickAt(screen);
    EXPECT_LT(Vec2::Distance(own->target->GetTransform().Position(), point), 0.5f);
    RoundsSeconds(0.5f);
    EXPECT_LT(OffBow(point), before - 15.0f) << "the bow swings toward the point";
}

TEST_F(SeaClickTest, AClickOnTheHudLeavesTheCourseAlone)
{
    struct Case
    {
        const char* element;
        const char* opens; // a panel the click opens, showing the click reached the HUD
    };
    // Only the score button has a visible effect to check; for the others a null panel skips that
    // step.
    for (const Case& c : {Case{"chatPanel/bubbleSpeech", nullptr}, Case{"chatPanel/chatBtn", nullptr},
                          Case{"MapBtn", nullptr}, Case{"ScoreBtn", "scorePanel"}})
    {
        SCOPED_TRACE(c.element);
        engine::GameObject* element = a->Find(std::string("CanvasHUDOnline/") + c.element);
        ASSERT_NE(element, nullptr);
        // Taken afresh for each element, since all the clicks land in one match.
        const Vec2 before = own->target->GetTransform().Position();
        const Vec2 direction = own->direction;
        ClickAt(element->GetComponent<engine::RectTransform>()->ScreenCenter());
        EXPECT_LT(Vec2::Distance(own->target->GetTransform().Position(), before), 1e-4f);
        EXPECT_LT(Vec2::Distance(own->direction, direction), 1e-4f);
        if (c.opens)
        {
            engine::GameObject* panel = a->Find(std::string("CanvasHUDOnline/") + c.opens);
            ASSERT_NE(panel, nullptr);
            EXPECT_TRUE(panel->ActiveInHierarchy()) << "the HUD took the click";
        }
    }
}

TEST_F(SeaClickTest, KeysAndTheStickTurnTheShipOnTheMatchScene)
{
    engine::InputDevices& devices = a->game->Service<engine::InputDevices>();
    // The pad number must match the one in the axis events below, and a round passes before the
    // first of them.
    devices.InjectPadConnected(1, "pad", engine::GamepadFamily::Xbox);
    Round();
    struct Case
    {
        const char* name;
        std::function<void(bool)> hold;
        float turn; // +1 to port (counter-clockwise), -1 to starboard
    };
    const Case cases[] = {
        {"left arrow",
         [&](bool down)
         { down ? devices.InjectKeyDown(engine::Key::LeftArrow) : devices.InjectKeyUp(engine::Key::LeftArrow); },
         1.0f},
        {"D", [&](bool down) { down ? devices.InjectKeyDown(engine::Key::D) : devices.InjectKeyUp(engine::Key::D); },
         -1.0f},
        {"stick left",
         [&](bool down) { devices.InjectPadAxis(1, engine::GamepadAxis::LeftStickX, down ? -0.9f : 0.0f); }, 1.0f},
        {"stick right",
         [&](bool down) { devices.InjectPadAxis(1, engine::GamepadAxis::LeftStickX, down ? 0.9f : 0.0f); }, -1.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case starts from the heading the previous one left, so only the difference counts.
        const float before = own->GetTransform().Rotation();
        c.hold(true);
        RoundsSeconds(0.5f);
        // Let go and run a round, so that this input does not leak into the next case.
        c.hold(false);
        Round();
        // Wrapping keeps a turn across the seam small and signed: from 170 to -170 the raw
        // difference is -340, the real turn 20.
        const float turned = engine::WrapAngle(own->GetTransform().Rotation() - before);
        // Multiplying by the expected sign makes a right turn positive on either side: -40 to
        // starboard times -1 is 40, while a turn the wrong way comes out negative and fails.
        EXPECT_GT(turned * c.turn, 15.0f) << "turned " << turned << " degrees";
    }
}

} // namespace
} // namespace online_tests
