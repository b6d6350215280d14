// A broadside fired by its key, drawn by the window runner: the picture "solo_broadside.png"
// shows the balls in flight. It goes to the test's own folder, or to VARNHOLT_SCREENSHOT_DIR for
// a person to look at. Under a virtual display (xvfb-run) it is a real window; without one SDL's
// dummy driver stands in.
#include "engine/core/WindowRunner.h"
#include "engine/render/FrameCapture.h"
#include "tests/solo/WeaponsFixture.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

namespace solo_testing
{
namespace
{

class BroadsidePicture : public WeaponsFixture
{
protected:
    void SetUp() override
    {
        if (!std::getenv("DISPLAY"))
            ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        WeaponsFixture::SetUp();
        BuildWeapons();
    }
};

bool IsBallColour(uint32_t rgba)
{
    const int r = static_cast<int>(rgba >> 24 & 0xff);
    const int g = static_cast<int>(rgba >> 16 & 0xff);
    const int b = static_cast<int>(rgba >> 8 & 0xff);
    return r > 200 && g > 100 && g < 160 && b < 60;
}

TEST_F(BroadsidePicture, BallsInFlightAfterTheFireKey)
{
    TapFireKey(false);
    TapFireKey(true);
    const char* keep = std::getenv("VARNHOLT_SCREENSHOT_DIR");
    const std::filesystem::path file =
        (keep && *keep ? std::filesystem::path(keep) : DataFolder()) / "solo_broadside.png";
    engine::WindowRunnerDef def;
    def.width = 1280;
    def.height = 720;
    def.frames = 20;
    def.screenshot = file;
    ASSERT_EQ(engine::WindowRunner(Game(), def).Run(), 0);
    ASSERT_GT(Count(BALL_TEMPLATE), 4);

    const std::optional<engine::FrameImage> image = engine::FrameCapture::LoadPng(file);
    ASSERT_TRUE(image.has_value());
    int ballPixels = 0;
    for (uint32_t p : image->pixels)
        ballPixels += IsBallColour(p) ? 1 : 0;
    EXPECT_GT(ballPixels, 50);
}

} // namespace
} // namespace solo_testing
