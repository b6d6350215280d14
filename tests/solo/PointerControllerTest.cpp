// Aiming the heavy mortar: activation at anchor, the pointer taking the input, a click or touch
// that fires once, the map button, cancelling (also while paused) and the mouse cursor.
#include "solo/PointerController.h"

#include "engine/input/InputDevices.h"
#include "engine/input/Keyboard.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/VirtualCamera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "input/CheckControllerType.h"
#include "input/CrossPlatformDisplayManager.h"
#include "input/InputManagerListener.h"
#include "tests/solo/WeaponsFixture.h"

#include <gtest/gtest.h>

namespace solo_testing
{
namespace
{

using engine::Vec2;

// Aiming moves the input from the ship to a pointer object and back again, so the tests keep
// asking who the current listener is, besides counting shells and reading the loader. SetUp leaves
// the ship anchored with the mortar loaded, the state in which the map key starts an aim.
class MortarAiming : public WeaponsFixture
{
protected:
    void SetUp() override
    {
        WeaponsFixture::SetUp();
        BuildWeapons(Def());
        Config().PointerMaxArea = 1.65f; // with 70 units of zoom: a reach of 115.5
        Ship().StopButtonUp();
        StepSeconds(3.5f); // at anchor, the mortar button shown, the mortar loaded
        // The camera as zoomed out for aiming, wide enough to click anywhere in reach.
        engine::Camera::Main(Game())->orthographicSize = 130.0f;
    }
    // Called from SetUp and not from a constructor, so the override of a derived fixture is the
    // one that takes effect.
    virtual SoloSceneDef Def() { return {}; }

    game::InputManagerListenerInterface* Listener()
    {
        return game::InputManagerListener::Of(Game()).CurrentInputListener();
    }
    // The ship is converted to the listener interface so that both sides of the comparison point
    // to the same base part of the object.
    bool ShipListens() { return Listener() == static_cast<game::InputManagerListenerInterface*>(&Ship()); }
    // Null outside an aim and also during the first half second of one, before the pointer has
    // arrived.
    game::PointerController* Pointer()
    {
        engine::GameObject* o = Ship().GBPointer.Get();
        return o ? o->GetComponent<game::PointerController>() : nullptr;
    }
    void TapKey(engine::Key key)
    {
        // Press and release get a frame each, so the game sees the key go down before it comes up.
        engine::InputDevices& devices = Game().Service<engine::InputDevices>();
        devices.InjectKeyDown(key);
        Step();
        devices.InjectKeyUp(key);
        Step();
    }
    // The map key: at anchor with a loaded mortar it starts aiming; the pointer comes 0.5 s later.
    void Aim()
    {
        TapKey(engine::Key::V);
        StepSeconds(0.6f);
    }
    // Zero just after a shot, GrosseBerthaLoading when the mortar is ready.
    float Loader() { return Ship().grosseBerthaLoader->Value(); }
    const std::string& Cursor() { return Game().Service<engine::InputDevices>().GetMouse().Cursor(); }
    Vec2 ShipAt() { return ShipObject().GetTransform().Position(); }
};

// The handover has two stages. The key press locks the ship's movement and the buttons at once;
// the pointer and the change of listener follow half a second later.
TEST_F(MortarAiming, MapKeyAtAnchorHandsTheInputToThePointer)
{
    EXPECT_TRUE(ShipListens());
    TapKey(engine::Key::V);
    EXPECT_TRUE(Ship().isBerthaActive);
    EXPECT_FALSE(Ship().IsPlayerMoveAvailable());
    EXPECT_FALSE(ButtonNamed("Repair")->Interactable());
    EXPECT_FALSE(ButtonNamed("StackButton")->Interactable());
    EXPECT_FALSE(Canvas().isMapDislayed); // the map key aims instead of opening the map
    auto* rig = Find("CM vcam1")->GetComponent<engine::VirtualCamera>();
    // The camera may zoom out to 84 units, a fifth more than the 70 that the reach is reckoned
    // from.
    EXPECT_FLOAT_EQ(rig->maximumOrthoSize, 70.0f * 1.2f);
    EXPECT_EQ(Pointer(), nullptr);

    StepSeconds(0.6f);
    ASSERT_NE(Pointer(), nullptr);
    EXPECT_EQ(Listener(), static_cast<game::InputManagerListenerInterface*>(Pointer()));
    // The pointer first stands 30 units above the ship on the world's y axis.
    const Vec2 offset = Pointer()->GetTransform().Position() - ShipAt();
    EXPECT_NEAR(offset.x, 0.0f, 1e-3f);
    EXPECT_NEAR(offset.y, 30.0f, 1e-3f);
    EXPECT_FLOAT_EQ(Pointer()->maxDist, 115.5f);
    EXPECT_EQ(Cursor(), "berthaCursor");
}

TEST_F(MortarAiming, ClickInReachFiresOnceAndGivesTheShipItsInputBack)
{
    Aim();
    const Vec2 mark = ShipAt() + Vec2{0.0f, 47.9f};
    // The shell flies toward the marker, offset (5, -5) from the click, for 45 units.
    const Vec2 towards = (mark + Vec2{5.0f, -5.0f}) - ShipAt();
    // The click is 47.9 straight up, so the direction is (5, 42.9), about 43.2 long. Stretched to
    // 45 units it ends near (5.2, 44.7) from the ship, and the hulk is put there.
    const Vec2 landing = ShipAt() + towards / towards.Length() * 45.0f;
    game::HealthController& there = AddHulk({.at = landing, .health = 100, .armor = 50});

    ClickAtWorld(mark);
    Step();
    // Shell, empty loader and end of the aim show first; the listener and the pointer are checked
    // a frame later, when the handover is complete.
    EXPECT_EQ(Count(SHELL_TEMPLATE), 1);
    EXPECT_FLOAT_EQ(Loader(), 0.0f);
    EXPECT_FALSE(Ship().isBerthaActive);
    Step();
    EXPECT_TRUE(ShipListens());
    EXPECT_EQ(Ship().GBPointer.Get(), nullptr);
    EXPECT_EQ(Cursor(), "");

    ClickAtWorld(mark + Vec2{10.0f, 0.0f}); // the ship steers now; nothing more is fired
    // Time for the shell to come down. The dead hulk then proves the landing point, and the
    // untouched health that the ship was outside the blast.
    StepSeconds(5.2f);
    EXPECT_EQ(Ship().cannonsFired, 1);
    EXPECT_TRUE(there.IsDead());
    EXPECT_EQ(Health().Health, Health().MaxHealth);
}

TEST_F(MortarAiming, ClickTooNearOrTooFarMovesThePointerWithoutFiring)
{
    Aim();
    // Two distances on either side of the firing range: 29 is still too near, and 116 is just past
    // the reach of 115.5.
    for (float distance : {12.0f, 29.0f, 116.0f, 125.0f})
    {
        SCOPED_TRACE(distance);
        ClickAtWorld(ShipAt() + Vec2{distance, 0.0f});
        Step();
        // A refused click must leave the aim open, so the same pointer serves the next distance.
        ASSERT_NE(Pointer(), nullptr);
        EXPECT_NEAR(Pointer()->distance, distance, 0.5f);
        EXPECT_FALSE(Pointer()->firingBertha);
        EXPECT_EQ(Count(SHELL_TEMPLATE), 0);
    }
    EXPECT_TRUE(Ship().isBerthaActive);
}

TEST_F(MortarAiming, MapKeyBeforeAnyClickFiresAtThePointerAndSparesTheShip)
{
    Aim();
    // Copied before the shot, since the pointer is gone once the ship has its input back.
    const Vec2 pointerAt = Pointer()->GetTransform().Position();
    game::HealthController& there = AddHulk({.at = pointerAt, .health = 100, .armor = 50});
    TapKey(engine::Key::V);
    EXPECT_EQ(Count(SHELL_TEMPLATE), 1);
    StepSeconds(5.2f);
    EXPECT_TRUE(there.IsDead()); // the shell went where the pointer stood
    // The pointer stood 30 units off, so this also shows that a shell at that distance does not
    // reach the ship.
    EXPECT_EQ(Health().Health, Health().MaxHealth);
    EXPECT_EQ(Health().Armor, Health().MaxArmor);
    EXPECT_TRUE(ShipListens());
}

TEST_F(MortarAiming, CancelKeepsTheChargeAndWeighsTheAnchor)
{
    Aim();
    TapKey(engine::Key::X);
    EXPECT_TRUE(ShipListens());
    EXPECT_FALSE(Ship().isBerthaActive);
    EXPECT_TRUE(Ship().IsPlayerMoveAvailable());
    EXPECT_FALSE(Ship().isAnchorOn);
    EXPECT_EQ(Ship().GBPointer.Get(), nullptr);
    EXPECT_FALSE(Find("GrosseBertha"));
    // The loader is still full after the cancel: the mortar can be aimed again without a new wait.
    EXPECT_FLOAT_EQ(Loader(), Config().GrosseBerthaLoading);
    EXPECT_TRUE(ButtonNamed("MapButton")->Interactable());
    EXPECT_EQ(Count(SHELL_TEMPLATE), 0);
}

TEST_F(MortarAiming, CancelPressedWhilePausedLeavesTheAimToFinishAfterwards)
{
    Aim();
    Canvas().GoToPause();
    // Both keys are tried during the pause: neither may end the aim, by cancelling or by firing.
    TapKey(engine::Key::X);
    TapKey(engine::Key::V); // nor does the map key fire on a paused sea
    Canvas().ReturnToGame();
    Step();
    ASSERT_NE(Pointer(), nullptr);
    EXPECT_EQ(Listener(), static_cast<game::InputManagerListenerInterface*>(Pointer()));
    EXPECT_EQ(Count(SHELL_TEMPLATE), 0);

    // The same key works once the game runs, so it was the pause that held it back.
    TapKey(engine::Key::X);
    EXPECT_TRUE(ShipListens());
    EXPECT_TRUE(Ship().IsPlayerMoveAvailable());
}

TEST_F(MortarAiming, AnchorWeighedBeforeThePointerArrivesBringsNoPointer)
{
    TapKey(engine::Key::V);
    TapKey(engine::Key::X); // the ship still listens: it weighs the anchor
    // Well past the half second after which the pointer would have come, so a late arrival would
    // show here.
    StepSeconds(1.0f);
    EXPECT_EQ(Ship().GBPointer.Get(), nullptr);
    EXPECT_TRUE(ShipListens());
    EXPECT_FALSE(Ship().isBerthaActive);
}

TEST_F(MortarAiming, NoAimWhileActionsAreBlockedOrUnloaded)
{
    Ship().actionBlocked = true;
    TapKey(engine::Key::V);
    EXPECT_FALSE(Ship().isBerthaActive);
    // A blocked map key does nothing at all; it does not fall back to opening the map.
    EXPECT_FALSE(Canvas().isMapDislayed);
    Ship().actionBlocked = false;

    Aim();
    TapKey(engine::Key::X); // cancelled, the anchor weighed
    // The cancel weighed the anchor, so the ship has to stop again before the second half can tell
    // an unloaded mortar from a moving ship.
    Ship().StopButtonUp();
    StepSeconds(3.5f);
    Ship().grosseBerthaLoader->SetValue(10.0f);
    TapKey(engine::Key::V); // not loaded: the map key opens the map instead
    EXPECT_FALSE(Ship().isBerthaActive);
    EXPECT_TRUE(Canvas().isMapDislayed);
}

TEST_F(MortarAiming, MouseShowsTheAimingCursorAndKeysThePointer)
{
    Aim();
    engine::InputDevices& devices = Game().Service<engine::InputDevices>();
    auto* sprite = Pointer()->GetComponent<engine::SpriteRenderer>();
    // With a key in use the pointer's sprite is what marks the aim, at full alpha; with the mouse
    // the cursor takes over and the sprite turns transparent.
    devices.InjectKeyDown(engine::Key::A);
    Step();
    devices.InjectKeyUp(engine::Key::A);
    EXPECT_EQ(Cursor(), "");
    EXPECT_FLOAT_EQ(sprite->color.a, 1.0f);
    // Two moves in separate frames, so that the second is a change of position wherever the mouse
    // stood before.
    devices.InjectMouseMove({100.0f, 100.0f});
    Step();
    devices.InjectMouseMove({140.0f, 120.0f});
    Step();
    EXPECT_EQ(Cursor(), "berthaCursor");
    EXPECT_FLOAT_EQ(sprite->color.a, 0.0f);
}

TEST_F(MortarAiming, PointerShowsTheHintsOfTheDeviceInUse)
{
    Canvas().GetObject().AddComponent<game::CheckControllerType>();
    engine::GameObject& padHint = GetScene().CreateObject("PadHint", &Canvas().GetObject());
    // The tag marks the image as a pad hint, which the test expects hidden, at alpha 0, while the
    // keyboard is used.
    padHint.SetTag(game::CrossPlatformDisplayManager::PAD_HINT_TAG);
    engine::Image& pad = padHint.AddComponent<engine::Image>();
    // A frame for the new components to start before the aim begins.
    Step();
    Aim(); // by the map key: the keyboard is in use
    ASSERT_NE(Pointer(), nullptr);
    EXPECT_FLOAT_EQ(pad.color.a, 0.0f);
}

class MortarAimingByTouch : public MortarAiming
{
protected:
    // The same scene and aiming steps as in the base fixture, but built for a touch device.
    SoloSceneDef Def() override { return {.mobile = true}; }
};

TEST_F(MortarAimingByTouch, TouchOverTheHudIsNotAnAim)
{
    Aim();
    engine::InputDevices& devices = Game().Service<engine::InputDevices>();
    // Two fingers land in the same frame, one on a button and one at a good distance on the sea.
    // The one on the button keeps the other from firing.
    devices.InjectTouch(1, engine::TouchPhase::Began, ScreenOfButton("Repair"));
    devices.InjectTouch(2, engine::TouchPhase::Began, ScreenOf(ShipAt() + Vec2{0.0f, 60.0f}));
    Step();
    EXPECT_EQ(Count(SHELL_TEMPLATE), 0);
    devices.InjectTouch(1, engine::TouchPhase::Ended, ScreenOfButton("Repair"));
    devices.InjectTouch(2, engine::TouchPhase::Ended, ScreenOf(ShipAt() + Vec2{0.0f, 60.0f}));
    Step();
    // Both fingers are up by now. A single touch at the same spot fires, so the place was not the
    // reason for the earlier silence.
    devices.InjectTouch(3, engine::TouchPhase::Began, ScreenOf(ShipAt() + Vec2{0.0f, 60.0f}));
    Step();
    EXPECT_EQ(Count(SHELL_TEMPLATE), 1);
}

} // namespace
} // namespace solo_testing
