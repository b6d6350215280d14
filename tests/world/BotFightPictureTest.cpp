// A bot fight in the gold run drawn by the window runner: "bot_fight.png" shows pirate bots round
// the ship with balls in flight, "bot_fight_portrait.png" the same upright, and
// "bot_fight_minimap.png" their icons on the open map. The pictures go to the test's own folder,
// or to VARNHOLT_SCREENSHOT_DIR for a person to look at; without a display SDL's dummy driver
// stands in.
#include "core/HealthController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/WindowRunner.h"
#include "engine/render/FrameCapture.h"
#include "solo/CannonBulletMove.h"
#include "solo/CanvasController.h"
#include "solo/PlayerController.h"
#include "tests/world/WorldRunFixture.h"
#include "world/EnemyController.h"
#include "world/WorldNames.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

namespace world_testing
{
namespace
{

class BotFightPicture : public WorldRunFixture
{
protected:
    void SetUp() override
    {
        if (!std::getenv("DISPLAY"))
            ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        WorldRunFixture::SetUp();
    }
    std::filesystem::path File(const char* name)
    {
        const char* keep = std::getenv("VARNHOLT_SCREENSHOT_DIR");
        return (keep && *keep ? std::filesystem::path(keep) : DataFolder()) / name;
    }
    int Shoot(const std::filesystem::path& file, int width, int height)
    {
        engine::WindowRunnerDef def;
        def.width = width;
        def.height = height;
        def.frames = 8;
        def.screenshot = file;
        return engine::WindowRunner(Game(), def).Run();
    }
};

TEST_F(BotFightPicture, BotsRoundTheShipWithBallsInFlight)
{
    Load("GoldenRun");
    const engine::Vec2 at{-10.0f, -48.0f};
    HoldShip(at, 0.5f);
    ShipHealth().Health = ShipHealth().MaxHealth = 100000;
    const engine::Vec2 spots[] = {{-11.0f, 0.0f}, {12.0f, 4.0f}, {3.0f, 16.0f}, {-6.0f, -15.0f}};
    const float headings[] = {0.0f, 180.0f, 90.0f, -90.0f};
    for (int i = 0; i < 4; ++i)
    {
        engine::GameObject* bot = GetScene().Instantiate(game::world_names::ENEMY_TEMPLATE, at + spots[i], headings[i]);
        bot->GetComponent<game::HealthController>()->reloadBasicShip(100100402 + i % 2);
        bot->SetName("enemy_picture_" + std::to_string(i));
    }
    // Until both sides have balls in the air.
    int balls = 0;
    for (int frame = 0; frame < 240 && balls < 6; ++frame)
    {
        MoveShip(at);
        ShipHealth().Health = 100000;
        Step();
        balls = static_cast<int>(GetScene().FindObjectsOfType<game::CannonBulletMove>().size());
    }
    EXPECT_GE(balls, 3);
    ASSERT_EQ(Shoot(File("bot_fight.png"), 1280, 720), 0);
    ASSERT_EQ(Shoot(File("bot_fight_portrait.png"), 720, 1280), 0);
    const auto image = engine::FrameCapture::LoadPng(File("bot_fight.png"));
    ASSERT_TRUE(image.has_value());
    // The pirate hulls' dark red shows.
    int hull = 0;
    for (uint32_t p : image->pixels)
    {
        const int r = static_cast<int>(p >> 24 & 0xff), g = static_cast<int>(p >> 16 & 0xff),
                  b = static_cast<int>(p >> 8 & 0xff);
        hull += (r > 55 && r < 90 && g > 20 && g < 40 && b > 20 && b < 40) ? 1 : 0;
    }
    EXPECT_GT(hull, 40);

    GetScene().FindWithTag("Canvas")->GetComponent<game::CanvasController>()->DisplayMinimapCamera();
    ASSERT_EQ(Shoot(File("bot_fight_minimap.png"), 1280, 720), 0);
}

} // namespace
} // namespace world_testing
