/*
 * Checks scenery and display helpers: shadows, fading canopies, parallax layers, turning
 * waypoints, captures, labels and a harbour voice. The fixture tests put a component on an object
 * in a scene, move something and step frames, since the components react during a step and not at
 * the moment of the move. The tests without a fixture call static functions with plain values and
 * need no scene. The harbour test loads a whole level instead of building its own objects.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/world/ShoreTestKit.h"
#include "world/FPSDisplay.h"
#include "world/HiddenPath.h"
#include "world/ParallaxBackground.h"
#include "world/RayCastObjectDetection.h"
#include "world/RotatingWaypoints.h"
#include "world/Screenshot.h"
#include "world/ShoreArt.h"
#include "world/ShoreTemplates.h"
#include "world/SpriteShadow.h"
#include "world/TentaculesLock.h"

#include <fstream>
#include <gtest/gtest.h>

namespace shore_testing
{
namespace
{

class DecorTest : public ShoreFixture
{
};

TEST_F(DecorTest, AShadowSitsAtItsOffsetOneOrderBehindAndKeepsToItsOwnCaster)
{
    // Two forts from one template: their segments share names, and each keeps its own shadow.
    engine::GameObject* a =
        game::PlaceFort(GetScene(), game::shore_templates::FORT, "FortA", {0.0f, 0.0f}, 0.0f, nullptr);
    engine::GameObject* b =
        game::PlaceFort(GetScene(), game::shore_templates::FORT, "FortB", {40.0f, 0.0f}, 0.0f, nullptr);
    engine::GameObject& caster = GetScene().CreateObject("Crate");
    caster.GetTransform().SetPosition({10.0f, 10.0f});
    auto& picture = caster.AddComponent<engine::SpriteRenderer>();
    picture.SetSprite(game::ShoreArtPath(game::BuildingArt::Hut, 0));
    picture.sortingOrder = 5;
    auto& shadow = caster.AddComponent<game::SpriteShadow>();
    // The shadow object is made during the first frame; until then ShadowObject returns null, as
    // the next test shows.
    Step();

    engine::GameObject* shade = shadow.ShadowObject();
    ASSERT_NE(shade, nullptr);
    EXPECT_EQ(shade->Name(), "ShadowCrate");
    EXPECT_EQ(shade->Parent(), &caster);
    // The offset is -3 on both axes, so a caster at (10, 10) has its shadow at (7, 7), and after
    // the move to (12, 10) at (9, 7). The order is the caster's 5 less 1.
    EXPECT_EQ(shade->GetTransform().Position(), (engine::Vec2{7.0f, 7.0f}));
    EXPECT_EQ(shadow.ShadowRenderer()->sortingOrder, 4);
    EXPECT_EQ(shadow.ShadowRenderer()->sprite, picture.sprite);

    caster.GetTransform().SetPosition({12.0f, 10.0f});
    Step();
    EXPECT_EQ(shade->GetTransform().Position(), (engine::Vec2{9.0f, 7.0f}));

    engine::GameObject* wallA = a->FindChild("Wall");
    engine::GameObject* wallB = b->FindChild("Wall");
    ASSERT_TRUE(wallA && wallB);
    // Hiding sets the alpha to 0 and keeps the shadow object. Both forts have a segment called
    // Wall, so a shadow looked up by name could belong to the other fort; the 0.7 on the second
    // wall proves it was left alone.
    wallA->GetComponent<game::SpriteShadow>()->ShadowState(false);
    EXPECT_EQ(wallA->GetComponent<game::SpriteShadow>()->ShadowRenderer()->color.a, 0.0f);
    EXPECT_FLOAT_EQ(wallB->GetComponent<game::SpriteShadow>()->ShadowRenderer()->color.a, 0.7f);
    EXPECT_TRUE(wallB->GetComponent<game::SpriteShadow>()->ShadowObject()->IsChildOf(*wallB));
}

TEST_F(DecorTest, AShadowStateBeforeTheShadowExistsDoesNothing)
{
    engine::GameObject& caster = GetScene().CreateObject("Early");
    caster.AddComponent<engine::SpriteRenderer>();
    auto& shadow = caster.AddComponent<game::SpriteShadow>();
    // No frame has run yet, so there is nothing to hide. The call must neither fail nor make the
    // shadow early.
    shadow.ShadowState(false);
    EXPECT_EQ(shadow.ShadowObject(), nullptr);
}

TEST_F(DecorTest, AHiddenPassageFadesOnceEachWayMeasuredFromWhereItStands)
{
    engine::GameObject& listener = AddListener({0.0f, 0.0f});
    // The passage's parent stands away from the origin: the distance is still world to world.
    engine::GameObject& grove = GetScene().CreateObject("Grove");
    grove.GetTransform().SetPosition({100.0f, 0.0f});
    engine::GameObject& pass = GetScene().CreateObject("Canopy", &grove);
    auto& leaves = pass.AddComponent<engine::ShapeRenderer>();
    auto& roof = pass.AddComponent<engine::SpriteRenderer>();
    auto& path = pass.AddComponent<game::HiddenPath>();
    path.distanceMax = 10.0f;
    listener.GetTransform().SetPosition({90.0f, 0.0f}); // exactly 10 away
    // The limit is inclusive: from 90 to 100 is 10, equal to distanceMax, and the fade begins.
    // Measured from the local position 0 the distance would be 90 and the canopy would stay
    // opaque.
    StepSeconds(0.2f);
    EXPECT_TRUE(path.transitionDone);
    // Both renderers on the object fade together, whether the picture is a shape or a sprite.
    EXPECT_FLOAT_EQ(leaves.color.a, 0.5f);
    EXPECT_FLOAT_EQ(roof.color.a, 0.5f);
    StepSeconds(2.0f); // the same side: no new fade
    EXPECT_FLOAT_EQ(leaves.color.a, 0.5f);

    listener.GetTransform().SetPosition({89.5f, 0.0f}); // 10.5 away
    // The way back needs a longer wait here, 1.2 s against 0.2 s, before the canopy is opaque
    // again.
    StepSeconds(1.2f);
    EXPECT_FALSE(path.transitionDone);
    EXPECT_FLOAT_EQ(leaves.color.a, 1.0f);
    EXPECT_FLOAT_EQ(roof.color.a, 1.0f);
}

TEST_F(DecorTest, AParallaxLayerFollowsTheCameraByItsMultiplier)
{
    engine::GameObject& cam = GetScene().CreateObject("Main Camera");
    cam.AddComponent<engine::Camera>();
    engine::GameObject& far = GetScene().CreateObject("Clouds");
    far.AddComponent<game::ParallaxBackground>().parallaxEffectMultiplier = {2.0f, 0.0f};
    // One frame passes with the camera at rest, so that the move below is the first shift the
    // layer sees.
    Step();
    cam.GetTransform().SetPosition({10.0f, 6.0f});
    StepSeconds(0.1f);
    // The multiplier divides: a camera move of 10 over 2 gives 5. On y the multiplier is 0, so the
    // move of 6 is ignored instead of being divided by zero.
    EXPECT_EQ(far.GetTransform().Position(), (engine::Vec2{5.0f, 0.0f})); // half as far; a 0 axis stays
}

TEST_F(DecorTest, ATurntableTurnsSixteenDegreesASecondAndTentaclesHomeOnTheShip)
{
    engine::GameObject& table = GetScene().CreateObject("Turntable");
    table.AddComponent<game::RotatingWaypoints>();
    engine::GameObject& ship = AddListener({0.0f, 20.0f});
    engine::GameObject& arm = GetScene().CreateObject("Tentacle");
    arm.GetTransform().SetPosition({10.0f, 0.0f});
    arm.AddComponent<engine::Rigidbody2D>();
    auto& lock = arm.AddComponent<game::TentaculesLock>();
    StepSeconds(2.0f);
    // 16 degrees a second for 2 s makes 32. The tolerance of 0.6 equals about 0.04 s of turning.
    EXPECT_NEAR(table.GetTransform().Rotation(), 32.0f, 0.6f);
    // The test never assigns a target: the tentacle finds the ship by itself. They start about
    // 22.4 units apart, so the check below wants less than about 17.4 after two seconds.
    EXPECT_EQ(lock.target.Get(), &ship);
    // Swimming along its bow, it closes on the ship.
    EXPECT_LT(engine::Vec2::Distance(arm.GetTransform().Position(), ship.GetTransform().Position()),
              engine::Vec2::Distance({10.0f, 0.0f}, {0.0f, 20.0f}) - 5.0f);
}

TEST(ScreenshotPath, NamedByLocalTimeInsideTheFolderWithoutReplacingAnother)
{
    testing_support::TempFolder folder;
    std::tm at{};
    at.tm_year = 2024 - 1900;
    // std::tm counts months from 0 and years from 1900, so this 2 is March, while the day below
    // counts from 1.
    at.tm_mon = 2;
    at.tm_mday = 2;
    at.tm_hour = 14;
    at.tm_min = 5;
    at.tm_sec = 9;
    const std::filesystem::path first = game::Screenshot::CapturePath(folder.Path(), at);
    EXPECT_EQ(first, folder.Path() / "2024-03-02 14-05-09.png");
    // The file has to exist on disk for its name to count as taken. The temporary stream closes at
    // the end of this statement, so the second call with the same time finds it and adds (2).
    std::ofstream(first) << "taken";
    EXPECT_EQ(game::Screenshot::CapturePath(folder.Path(), at), folder.Path() / "2024-03-02 14-05-09 (2).png");
}

TEST_F(DecorTest, TheCaptureKeyWritesAPictureIntoTheDataFolder)
{
    engine::GameObject& cam = GetScene().CreateObject("Main Camera");
    cam.AddComponent<engine::Camera>();
    auto& shot = GetScene().CreateObject("Aids").AddComponent<game::Screenshot>();
    const std::filesystem::path a = shot.Capture();
    const std::filesystem::path b = shot.Capture();
    // Stops here on an empty path, since the checks below would mean nothing for it.
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a.parent_path(), Game().DataFolder());
    EXPECT_NE(a, b); // two in one second both survive
    EXPECT_TRUE(std::filesystem::exists(a) && std::filesystem::exists(b));
}

TEST(FrameTimeLabel, ShowsMillisecondsAndFramesPerSecond)
{
    EXPECT_EQ(game::FPSDisplay::FormatLabel(1.0f / 60.0f), "16.7 ms (60 fps)");
    EXPECT_EQ(game::FPSDisplay::FormatLabel(0.05f), "50.0 ms (20 fps)");
    // A frame time of 0 has no rate, so the label shows 0 fps rather than the result of dividing
    // by zero.
    EXPECT_EQ(game::FPSDisplay::FormatLabel(0.0f), "0.0 ms (0 fps)"); // before the first frame
}

TEST(ScreenResolutions, RepeatedSizesAreKeptOnceFirstFirst)
{
    const std::vector<engine::DisplayMode> modes = {
        {1280, 720, 60}, {1280, 720, 144}, {1920, 1080, 60}, {720, 1280, 60}, {1920, 1080, 75}};
    // Width and height decide what counts as a repeat, and the first refresh rate met is kept:
    // 1280x720 stays at 60 and its 144 entry is dropped. 720x1280 is a size of its own, because
    // orientation matters.
    const auto unique = game::RayCastObjectDetection::UniqueResolutions(modes);
    ASSERT_EQ(unique.size(), 3u);
    EXPECT_EQ(unique[0], (engine::DisplayMode{1280, 720, 60}));
    EXPECT_EQ(unique[1], (engine::DisplayMode{1920, 1080, 60}));
    EXPECT_EQ(unique[2], (engine::DisplayMode{720, 1280, 60}));
}

} // namespace
} // namespace shore_testing

namespace shore_testing
{
namespace
{

TEST_F(DecorTest, SailingIntoTheHarbourBringsAVoiceOnce)
{
    Load("GoldenRun");
    engine::GameObject* zone = GetScene().Find("PortSpeakers");
    ASSERT_NE(zone, nullptr);
    Audio().ClearCalls();
    ShipObject().GetTransform().SetPosition(zone->GetTransform().Position() + engine::Vec2{0.0f, -30.0f});
    Step(3);
    // Thirty units below the zone's centre is still outside, so the voice must not come from
    // loading the level or from sailing nearby.
    EXPECT_EQ(CallsOfClip("Harbour"), 0);
    ShipObject().GetTransform().SetPosition(zone->GetTransform().Position());
    Step(5);
    // Five frames inside the zone still give one call: entering triggers the voice, staying does
    // not.
    EXPECT_EQ(CallsOfClip("Harbour"), 1);
}

} // namespace
} // namespace shore_testing
