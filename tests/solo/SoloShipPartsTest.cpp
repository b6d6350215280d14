// The ship's parts as the real solo scenes build them: the minimap's icon, wreck and fire effects,
// the charge marker, sand friction, the development launch, the sea's edge, the modes' goals and
// a zoom a player can read.
#include "core/HealthController.h"
#include "core/PlayerCannonsManager.h"
#include "core/ShiftParticleSprite.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/input/InputDevices.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/VirtualCamera.h"
#include "engine/services/Display.h"
#include "engine/services/Localisation.h"
#include "engine/ui/Text.h"
#include "solo/GoldTracker.h"
#include "solo/HideUI.h"
#include "tests/solo/SoloRunFixture.h"

#include <gtest/gtest.h>
#include <string>

namespace
{

// Every test calls Load itself, so settings that must shape the scene are written before that call
// and live components are read only after it.
class SoloShipParts : public solo_testing::SoloRunFixture
{
protected:
    engine::Camera& MainCamera() { return *GetScene().Find("Main Camera")->GetComponent<engine::Camera>(); }
    // Compares only the object's layer bit with the camera's culling mask. Position and active
    // state play no part, so an object far off screen still counts as seen.
    bool Seen(const engine::GameObject& o) { return (MainCamera().cullingMask & engine::MaskOf(o.Layer())) != 0; }
};

TEST_F(SoloShipParts, TheMinimapShowsTheShipsIconAndOnlyTheMinimap)
{
    Load("GoldenRun");
    engine::GameObject* icon = Ship().GetObject().FindChild("MapIcon");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->Layer(), engine::layer::Minimap);
    EXPECT_FALSE(Seen(*icon)) << "the icon is the map's, not the sea's";
    EXPECT_TRUE(Seen(Ship().GetObject()));
    // The call acts as a toggle on the main camera: this one swaps its mask from the sea to the
    // map, and the second call below swaps it back. An extra call would invert the later checks.
    Hud().DisplayMinimapCamera();
    EXPECT_TRUE(Seen(*icon));
    EXPECT_FALSE(Seen(Ship().GetObject()));
    Hud().DisplayMinimapCamera();
    EXPECT_FALSE(Seen(*icon));
}

TEST_F(SoloShipParts, AHullBurnsAtHalfAndLeavesAWreckOfItsKind)
{
    Load("GoldenRun");
    // Exactly half, or just under it when the maximum is odd, because the division drops the
    // remainder. The fire has to burn at this value already, not only well below it.
    Health().Health = Health().MaxHealth / 2;
    Step(2);
    ASSERT_TRUE(Health().fireShip) << "no fire at half hull";
    EXPECT_TRUE(Health().fireShip->IsPlaying());
    Confirm();
    Ship().ActivateDeath();
    Step();
    auto wrecks = GetScene().FindObjectsOfType<game::ShiftParticleSprite>();
    ASSERT_EQ(wrecks.size(), 1u);
    EXPECT_EQ(wrecks.front()->ShipType, Health().ShipType);
    // The wreck carries several variants and shows one by activating it. Empty handles are
    // skipped, and the count catches both a wreck with nothing shown and one with two hull classes
    // on top of each other.
    int shown = 0;
    for (const auto& variant : wrecks.front()->shipsObjects)
        if (variant && variant->ActiveSelf())
            ++shown;
    EXPECT_EQ(shown, 1) << "one wreck of the hull's class";
}

TEST_F(SoloShipParts, AHeldBroadsideShowsItsChargeAndTheLongShotMark)
{
    Load("GoldenRun");
    engine::GameObject* gauge = GetScene().Find("ChargeLeftFire");
    ASSERT_NE(gauge, nullptr);
    // The button stays down until the end of the test, so the charge builds up over the whole 2.3
    // seconds. Releasing it earlier would end the hold before the mark is checked.
    Ship().FireOneButtonDown();
    StepSeconds(2.3f);
    auto* cannons = Ship().GetComponent<game::PlayerCannonsManager>();
    ASSERT_TRUE(cannons->chargedGaugeL) << "no long-shot mark after a full charge";
    // The mark has to be a child of the gauge, so that it follows the gauge's place and active
    // state.
    EXPECT_EQ(cannons->chargedGaugeL->Parent(), gauge);
    Ship().FireOneButtonUp();
}

TEST_F(SoloShipParts, SandBesideTheHullSlowsTheShip)
{
    Load("GoldenRun");
    // Alongside the lair's isle, its beach a couple of units off the port side.
    Ship().GetTransform().SetPosition({11.5f, 0.0f});
    // Which side faces the beach depends on the heading, so the rotation is fixed together with
    // the position.
    Ship().GetTransform().SetRotation(0.0f);
    Step(30);
    EXPECT_GT(Health().Friction, 0.0f);
    Ship().GetTransform().SetPosition({-20.0f, -40.0f}); // open water
    Step(2);
    // An exact zero is meant: two steps after leaving the sand the friction must be gone
    // altogether, not merely smaller.
    EXPECT_EQ(Health().Friction, 0.0f);
}

TEST_F(SoloShipParts, TheDevelopmentLaunchStartsRichAndStrong)
{
    // Set before Load, because the scene starts under whatever launch type the configuration holds
    // at that moment.
    Config().appLaunchType = game::GameConfigurationManager::AppLaunchType::Dev;
    Load("GoldenRun");
    Step(2);
    EXPECT_EQ(Tracker()->Gold(), 20000);
    EXPECT_EQ(Ship().goldMultiplier, 13);
    EXPECT_EQ(Health().MaxHealth, 500);
    EXPECT_EQ(Health().Armor, 500);

    // Its capture keys: K blanks the HUD for a clean picture, L brings it back.
    ASSERT_NE(Hud().GetComponent<game::HideUI>(), nullptr);
    engine::Text* timer = GetScene().Find("TimeText")->GetComponent<engine::Text>();
    engine::InputDevices& keys = Game().Service<engine::InputDevices>();
    // Key down and key up are both injected before a single step, so the whole tap falls within
    // one frame and still has to register.
    keys.InjectKeyDown(engine::Key::K);
    keys.InjectKeyUp(engine::Key::K);
    Step();
    // The picture is blanked through the text's alpha, so the check reads the colour and not the
    // active state.
    EXPECT_EQ(timer->color.a, 0.0f);
    keys.InjectKeyDown(engine::Key::L);
    keys.InjectKeyUp(engine::Key::L);
    Step();
    EXPECT_EQ(timer->color.a, 1.0f);
}

TEST_F(SoloShipParts, APlayersBuildHasNoCaptureKeys)
{
    Load("GoldenRun");
    // The component itself must be absent, not just idle, when the launch type is left as the
    // fixture sets it.
    EXPECT_EQ(Hud().GetComponent<game::HideUI>(), nullptr);
}

TEST_F(SoloShipParts, EachSeaIsClosedByACoastAndTheOtherModesSayTheirGoal)
{
    struct Case
    {
        const char* scene;
        const char* goal; // empty: none shown
    };
    const Case cases[] = {{"GoldenRun", ""}, {"LegendaryChallenge", "Challenge.Goal"}, {"FreeMode", "FreeMode.Goal"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.scene);
        Load(c.scene);
        for (const char* edge : {"SeaEdgeNorth", "SeaEdgeSouth", "SeaEdgeWest", "SeaEdgeEast"})
        {
            engine::GameObject* coast = GetScene().Find(edge);
            ASSERT_NE(coast, nullptr) << edge;
            EXPECT_TRUE(coast->CompareTag("Land"));
            EXPECT_NE(coast->GetComponent<engine::Collider>(), nullptr);
        }
        engine::GameObject* banner = GetScene().Find("GoalBanner");
        // The goal is a C string, so it is turned into a std::string to compare its contents. The
        // continue below matters, since the remaining checks dereference the banner, which this
        // scene must not have.
        if (std::string(c.goal).empty())
        {
            EXPECT_EQ(banner, nullptr);
            continue;
        }
        ASSERT_NE(banner, nullptr);
        // The expected words come from the same localisation key, so the check holds in whichever
        // language is active.
        EXPECT_EQ(banner->FindChild("GoalText")->GetComponent<engine::Text>()->text,
                  Game().Service<engine::Localisation>().Text(c.goal));
        StepSeconds(13.0f);
        // The banner is looked up again by name, because the earlier pointer must not be used once
        // the object has been destroyed.
        EXPECT_EQ(GetScene().Find("GoalBanner"), nullptr) << "the goal is put away after a while";
    }
}

TEST_F(SoloShipParts, AShipAloneIsFramedCloseEnoughToRead)
{
    for (std::string_view scene : {"GoldenRun", "LegendaryChallenge", "FreeMode"})
    {
        SCOPED_TRACE(std::string(scene));
        Load(scene);
        StepSeconds(3.0f);
        // The screen's height over twice the orthographic size: the 4.3-unit hull as drawn.
        const engine::Display& display = Game().Service<engine::Display>();
        // On a screen 1080 pixels high with an orthographic size of 20, this gives 27 pixels per
        // unit and a hull of about 116 pixels. At that height the limit of 40 pixels is reached at
        // a size of about 58.
        const float pixelsPerUnit = static_cast<float>(display.Height()) / (2.0f * MainCamera().orthographicSize);
        EXPECT_GE(4.3f * pixelsPerUnit, 40.0f)
            << display.Width() << "x" << display.Height() << " ortho " << MainCamera().orthographicSize;
    }
}

} // namespace
