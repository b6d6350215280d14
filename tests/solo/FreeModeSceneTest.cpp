/*
 * Loads the free mode scene without a window and plays it through the mouse and the keyboard.
 * SetUp registers and loads the scene and keeps a handle to its ship; a test then injects input,
 * steps the game so that the scene can act on it, and compares the ship's state with what it was
 * before. The ship starts out along the coast to +x, with the shore to the north and open water to
 * turn into on the south.
 */
#include "scenes/FreeModeScene.h"

#include "core/HealthController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/InputDevices.h"
#include "engine/render/Camera.h"
#include "engine/services/Display.h"
#include "engine/ui/RectTransform.h"
#include "solo/CanvasController.h"
#include "solo/PlayerController.h"
#include "solo/names/SoloSceneNames.h"
#include "tests/support/HeadlessFixture.h"

#include <gtest/gtest.h>
#include <memory>

namespace
{

using engine::Vec2;

class FreeModeScene : public testing_support::HeadlessFixture
{
protected:
    void SetUp() override
    {
        HeadlessFixture::SetUp();
        scope_ = std::make_unique<engine::GameInstance::Scope>(Game());
        // The expected error has to be announced before the load that can raise it.
        ExpectErrors("save"); // a first run has no save file yet
        game::RegisterFreeModeScene(Game(), 0);
        ASSERT_TRUE(Game().Scenes().LoadNow(game::FREE_MODE_SCENE));
        Step();
        engine::GameObject* ship = GetScene().FindWithTag("Player");
        ASSERT_NE(ship, nullptr);
        ship_ = ship->GetComponent<game::PlayerController>();
    }
    void TearDown() override
    {
        // The base tears down while the scope is still in place; the scope goes last.
        HeadlessFixture::TearDown();
        scope_.reset();
    }
    game::PlayerController& Ship() { return *ship_.Get(); }
    // Clicks where a world point is on screen now.
    void ClickAtWorld(Vec2 world)
    {
        const engine::Display& display = Game().Service<engine::Display>();
        const Vec2 viewport{static_cast<float>(display.Width()), static_cast<float>(display.Height())};
        const Vec2 topLeft = engine::Camera::Main(Game())->WorldToScreen(world, viewport);
        engine::InputDevices& devices = Game().Service<engine::InputDevices>();
        // WorldToScreen counts y from the top and the mouse from the bottom, so y is flipped: on a
        // screen 720 high, 100 from the top becomes 620.
        devices.InjectMouseMove({topLeft.x, viewport.y - topLeft.y});
        // Press and release go in together with no step between them; the caller has to step
        // before the click takes effect.
        devices.InjectMouseButton(engine::MouseButton::Left, true);
        devices.InjectMouseButton(engine::MouseButton::Left, false);
    }

private:
    std::unique_ptr<engine::GameInstance::Scope> scope_;
    engine::Handle<game::PlayerController> ship_;
};

TEST_F(FreeModeScene, HoldsOneShipWithTheObjectsItWires)
{
    EXPECT_EQ(GetScene().FindAllWithTag("Player").size(), 1u);
    EXPECT_EQ(GetScene().FindAllWithTag("Canvas").size(), 1u);
    EXPECT_FALSE(GetScene().FindAllWithTag("Land").empty());
    EXPECT_FALSE(GetScene().FindAllWithTag("Rock").empty());
    for (const char* name :
         {game::named::solo_scene::MOUSE_TARGET, "Main Camera/CM vcam1", "CameraTargetGroup", "AUDIO_SOURCES"})
        EXPECT_NE(GetScene().Find(name), nullptr) << name;
    EXPECT_TRUE(Ship().target);
    EXPECT_TRUE(Ship().canvasControl);
    EXPECT_TRUE(Ship().anchorBtn);
    EXPECT_EQ(Ship().goldMultiplier, 0);
    EXPECT_FALSE(Ship().CannonPointsLeft.empty());
}

TEST_F(FreeModeScene, ShipSailsAlongTheCoastAndTurnsToAClick)
{
    const Vec2 start = Ship().GetTransform().Position();
    StepSeconds(3.0f);
    const Vec2 sailed = Ship().GetTransform().Position();
    EXPECT_GT(sailed.x - start.x, 8.0f); // bow along the coast, to +x
    ClickAtWorld(sailed + Vec2{0.0f, -15.0f});
    StepSeconds(3.0f);
    EXPECT_LT(Ship().GetTransform().Position().y, sailed.y - 3.0f);
}

TEST_F(FreeModeScene, SailingOntoTheShoreCostsHull)
{
    game::HealthController* health = Ship().GetComponent<game::HealthController>();
    // Counted together, since armour takes damage before the hull and could absorb the whole
    // strike.
    const int hull = health->Health + health->Armor;
    ClickAtWorld(Ship().GetTransform().Position() + Vec2{0.0f, 20.0f}); // the coast lies north
    StepSeconds(12.0f);
    EXPECT_LT(health->Health + health->Armor, hull);
}

TEST_F(FreeModeScene, ClickOnTheAnchorButtonDropsAnchorWithoutSteering)
{
    // Where the ship was told to steer before the click. The click must not move it, as a click on
    // open water would.
    const Vec2 target = GetScene().Find(game::named::solo_scene::MOUSE_TARGET)->GetTransform().Position();
    engine::InputDevices& devices = Game().Service<engine::InputDevices>();
    const float height = static_cast<float>(Game().Service<engine::Display>().Height());
    // The "Anchor" button, bottom right, wherever the layout puts it on this screen.
    const Vec2 anchor = GetScene().Find("StopButton")->GetComponent<engine::RectTransform>()->ScreenCenter();
    devices.InjectMouseMove({anchor.x, height - anchor.y});
    devices.InjectMouseButton(engine::MouseButton::Left, true);
    // A step with the button held, so the UI sees the press and the release in different frames.
    Step();
    devices.InjectMouseButton(engine::MouseButton::Left, false);
    Step(2);
    EXPECT_TRUE(Ship().isAnchorOn);
    EXPECT_EQ(GetScene().Find(game::named::solo_scene::MOUSE_TARGET)->GetTransform().Position().x, target.x);
    StepSeconds(3.5f);
    EXPECT_EQ(Ship().speed, 0.0f);
}

TEST_F(FreeModeScene, EscapePausesAndResumesTheRun)
{
    engine::InputDevices& devices = Game().Service<engine::InputDevices>();
    // Down and up each get a step; without the release, the second Escape would not be a new
    // press.
    auto press = [&](engine::Key key)
    {
        devices.InjectKeyDown(key);
        Step();
        devices.InjectKeyUp(key);
        Step();
    };
    game::CanvasController* canvas = GetScene().FindWithTag("Canvas")->GetComponent<game::CanvasController>();
    press(engine::Key::Escape);
    EXPECT_TRUE(canvas->isGamePaused);
    EXPECT_EQ(Game().GetTime().TimeScale(), 0.0f);
    EXPECT_NE(GetScene().Find("MainPausePanel"), nullptr);
    const Vec2 held = Ship().GetTransform().Position();
    StepSeconds(1.0f);
    EXPECT_EQ(Ship().GetTransform().Position().x, held.x); // nothing sails while paused
    press(engine::Key::Escape);
    EXPECT_FALSE(canvas->isGamePaused);
    // Find passes over inactive objects, so null here means the panel is hidden, not that it is
    // gone.
    EXPECT_EQ(GetScene().Find("MainPausePanel"), nullptr);
    StepSeconds(1.0f);
    EXPECT_GT(Ship().GetTransform().Position().x, held.x);
}

} // namespace
