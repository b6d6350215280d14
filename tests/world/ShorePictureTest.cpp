// The shore as a player sees it, drawn by the window runner: "shore_burning_town.png" shows the
// gold run's town ablaze and "shore_fort_firing.png" a fort's salvo in flight. They go to the
// test's own folder, or to VARNHOLT_SCREENSHOT_DIR for a person to look at. Under a virtual
// display (xvfb-run) it is a real window; without one SDL's dummy driver stands in.
#include "core/HealthController.h"
#include "engine/core/WindowRunner.h"
#include "engine/render/FrameCapture.h"
#include "solo/CannonBulletMove.h"
#include "solo/PlayerController.h"
#include "tests/world/ShoreTestKit.h"
#include "world/BuildingCollider.h"
#include "world/FortHealthController.h"
#include "world/FortressFire.h"
#include "world/MegalodonTrigger.h"
#include "world/PeopleController.h"
#include "world/ShoreTemplates.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

namespace shore_testing
{
namespace
{

// Judges by colour alone, taking red from the top byte, then green, then blue; the low byte is
// ignored. Strong red with middling green and little blue passes: 0xff8020ff unpacks to 255, 128,
// 32 and counts, while white fails because its green is 255.
bool IsFlame(uint32_t rgba)
{
    const int r = static_cast<int>(rgba >> 24 & 0xff);
    const int g = static_cast<int>(rgba >> 16 & 0xff);
    const int b = static_cast<int>(rgba >> 8 & 0xff);
    return r > 200 && g > 60 && g < 230 && b < 90;
}

class ShorePicture : public ShoreFixture
{
protected:
    void SetUp() override
    {
        // Set before the window runner is built, because SDL reads the variable when its video
        // starts. A display, when there is one, leaves the driver choice alone.
        if (!std::getenv("DISPLAY"))
            ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        ShoreFixture::SetUp();
        Load("GoldenRun");
    }
    std::filesystem::path Shot(const char* name)
    {
        // A variable that is set but empty counts as unset, so the picture still lands in the
        // test's own folder.
        const char* keep = std::getenv("VARNHOLT_SCREENSHOT_DIR");
        return (keep && *keep ? std::filesystem::path(keep) : DataFolder()) / name;
    }
    // Runs the game as it stands in a window for the given frames, then reads the saved file back.
    // A nonzero exit code only records a failure and the load is still tried, so callers must
    // check the optional before using the image.
    std::optional<engine::FrameImage> Draw(const std::filesystem::path& file, int frames)
    {
        engine::WindowRunnerDef def;
        def.width = 1280;
        def.height = 720;
        def.frames = frames;
        def.screenshot = file;
        EXPECT_EQ(engine::WindowRunner(Game(), def).Run(), 0);
        return engine::FrameCapture::LoadPng(file);
    }
    int FlamePixels(const engine::FrameImage& image)
    {
        int n = 0;
        for (uint32_t p : image.pixels)
            n += IsFlame(p) ? 1 : 0;
        return n;
    }
    void Moor(engine::Vec2 at)
    {
        // Health and its maximum go up together, so fire taken while a test waits does not sink
        // the ship and end the run.
        Health().MaxHealth = Health().Health = 1000000;
        ShipObject().GetTransform().SetPosition(at);
        Ship().direction = {0.0f, 0.0f};
    }
};

TEST_F(ShorePicture, TheTownBurns)
{
    Moor({30.0f, 22.0f});
    int n = 0;
    for (game::BuildingCollider* b : GetScene().FindObjectsOfType<game::BuildingCollider>())
        if (b->GetTransform().Position().y > 25.0f && b->GetTransform().Position().x > 10.0f)
            b->TreatDamage(++n % 4 == 0 ? b->maxHits : 2 * b->maxHits / 3); // blazing, and some in ruins
    ASSERT_GT(n, 5);
    Step(30);
    const auto image = Draw(Shot("shore_burning_town.png"), 30);
    ASSERT_TRUE(image.has_value());
    EXPECT_GT(FlamePixels(*image), 200);
}

TEST_F(ShorePicture, AFortFiresAtTheShip)
{
    // The wait below knows a ball only by the shared fort shooter id, not by which fort fired it,
    // so the objects with a fort health controller go before the new fort is placed.
    for (auto* bar : GetScene().FindObjectsOfType<game::FortHealthController>())
        GetScene().Destroy(bar->GetObject());
    const engine::Vec2 at{-30.0f, -20.0f};
    Moor(at);
    game::PlaceFort(GetScene(), game::shore_templates::FORT, "ShotFort", at + engine::Vec2{4.0f, 14.0f}, 0.0f, nullptr);
    ASSERT_TRUE(StepUntil(
        [&]
        {
            for (auto* b : GetScene().FindObjectsOfType<game::CannonBulletMove>())
                if (b->shooterId == game::FortressFire::FORT_SHOOTER_ID)
                    return true;
            return false;
        },
        120));
    const auto image = Draw(Shot("shore_fort_firing.png"), 12);
    ASSERT_TRUE(image.has_value());
}

TEST_F(ShorePicture, TheMegalodonsShadowClosesIn)
{
    engine::GameObject* zone = GetScene().Find(game::MegalodonTrigger::OBJECT_NAME);
    ASSERT_NE(zone, nullptr);
    auto* shark = zone->GetComponent<game::MegalodonTrigger>();
    // Straight below the trigger's centre and 6 units past its safe ray: a ray of 50 would put the
    // ship 56 units down.
    const engine::Vec2 out = zone->GetTransform().Position() + engine::Vec2{0.0f, -(shark->safeZoneRay + 6.0f)};
    // Four seconds at 60 frames each. The ship is put back before every frame, so no drift can
    // build up and carry it inside.
    for (int i = 0; i < 60 * 4; ++i)
    {
        Moor(out);
        Step();
    }
    ASSERT_TRUE(shark->megalodonNear);
    const auto image = Draw(Shot("world_megalodon_closing.png"), 20);
    ASSERT_TRUE(image.has_value());
}

TEST_F(ShorePicture, PeopleFleeTheBurningTown)
{
    Moor({30.0f, 24.0f});
    // The same corner of the map as in the burning town, but each building takes two thirds of its
    // hits and none is brought down outright.
    for (game::BuildingCollider* b : GetScene().FindObjectsOfType<game::BuildingCollider>())
        if (b->GetTransform().Position().y > 25.0f && b->GetTransform().Position().x > 10.0f)
            b->TreatDamage(2 * b->maxHits / 3);
    StepSeconds(2.5f);
    int fleeing = 0;
    for (auto* p : GetScene().FindObjectsOfType<game::PeopleController>())
        fleeing += p->NPCState == game::PeopleController::State::Fleeing ? 1 : 0;
    EXPECT_GT(fleeing, 3);
    const auto image = Draw(Shot("world_people_fleeing.png"), 20);
    ASSERT_TRUE(image.has_value());
}

TEST_F(ShorePicture, AStoryStepWithItsGuideArrow)
{
    Load("StoryMode");
    StepSeconds(1.0f);
    const auto image = Draw(Shot("world_story_step.png"), 20);
    ASSERT_TRUE(image.has_value());
}

} // namespace
} // namespace shore_testing
