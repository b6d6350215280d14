// What a player sees of the banking: the deposit panel drawn over the sea.
#include "engine/render/Camera.h"
#include "engine/render/FrameCapture.h"
#include "tests/solo/GoldRunFixture.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace goldrun_test
{
namespace
{

class GoldRunScreenTest : public GoldRunFixture
{
protected:
    void Build(engine::Scene& scene) override
    {
        GoldRunFixture::Build(scene);
        engine::GameObject& cameraObject = scene.CreateObject("Main Camera");
        auto& camera = cameraObject.AddComponent<engine::Camera>();
        camera.orthographicSize = 20.0f;
        camera.backgroundColor = engine::Color::Rgba8(24, 82, 130);
    }

    static bool Near(uint32_t pixel, int r, int g, int b)
    {
        auto close = [](int have, int want) { return std::abs(have - want) <= 16; };
        return close(static_cast<int>(pixel >> 24), r) && close(static_cast<int>((pixel >> 16) & 0xff), g) &&
               close(static_cast<int>((pixel >> 8) & 0xff), b);
    }
};

TEST_F(GoldRunScreenTest, TheDepositPanelShowsWhenTheShipSailsInWithGold)
{
    StartRun();
    constexpr int X = 930; // inside the panel's right margin, clear of its texts
    constexpr int Y = 280;
    auto before = engine::FrameCapture::RenderSoftware(Game(), 1280, 720);
    ASSERT_TRUE(before);
    EXPECT_FALSE(Near(before->At(X, Y), 28, 22, 14)) << "no panel yet";

    SailIntoLairWith(1500);
    Step(); // the banker's lines are picked as the panel opens
    auto frame = engine::FrameCapture::RenderSoftware(Game(), 1280, 720);
    ASSERT_TRUE(frame);
    EXPECT_TRUE(Near(frame->At(X, Y), 28, 22, 14)) << std::hex << frame->At(X, Y);
    EXPECT_TRUE(engine::FrameCapture::SavePng(*frame, DataFolder() / "deposit.png"));
    if (const char* keep = std::getenv("VARNHOLT_TEST_SHOTS")) // for a person to look at
        (void)engine::FrameCapture::SavePng(*frame, std::filesystem::path(keep) / "deposit.png");
}

} // namespace
} // namespace goldrun_test
