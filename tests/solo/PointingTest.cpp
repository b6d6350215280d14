/*
 * Clicks on the sea through the injected mouse and checks that a marker object appears at the
 * matching world position and is gone a little later. The fixture adds a camera at a known place
 * and zoom, which lets the test work out by hand where a pixel lies in the world.
 */
#include "solo/Pointing.h"

#include "engine/input/InputDevices.h"
#include "engine/input/Mouse.h"
#include "engine/render/Camera.h"
#include "engine/services/Resources.h"
#include "tests/solo/GoldRunFixture.h"

#include <gtest/gtest.h>

namespace goldrun_test
{
namespace
{

class PointingTest : public GoldRunFixture
{
protected:
    void Build(engine::Scene& scene) override
    {
        GoldRunFixture::Build(scene);
        engine::GameObject& cameraObject = scene.CreateObject("Main Camera");
        cameraObject.GetTransform().SetPosition({20.0f, 10.0f});
        cameraObject.AddComponent<engine::Camera>().orthographicSize = 10.0f;
        scene.CreateObject("Pointing").AddComponent<game::Pointing>().destinationPointer = "Test/Marker";
    }
};

TEST_F(PointingTest, AClickOnTheSeaLeavesAMarkerThereForAMoment)
{
    // An empty template is enough, as the test looks at the clone's name and position alone.
    Game().GetResources().RegisterTemplate("Test/Marker", [](engine::GameObject&) {});
    StartRun();
    engine::InputDevices& devices = Game().Service<engine::InputDevices>();
    // An orthographic size of 10 is half the view's height, so 720 pixels cover 20 units, 36
    // pixels each. Pixel (676, 396) is then one unit from the centre (20, 10) both ways: (21, 11).
    const float ppu = 720.0f / 20.0f;
    // Pointer pixels count from the bottom left: this is one unit right of and above the centre.
    devices.InjectMouseMove({640.0f + ppu, 360.0f + ppu});
    devices.InjectMouseButton(engine::MouseButton::Left, true);
    Step();
    devices.InjectMouseButton(engine::MouseButton::Left, false);
    Step();
    engine::GameObject* marker = GetScene().Find("Marker(Clone)");
    ASSERT_NE(marker, nullptr);
    EXPECT_NEAR(marker->GetTransform().Position().x, 21.0f, 0.05f);
    EXPECT_NEAR(marker->GetTransform().Position().y, 11.0f, 0.05f);
    StepSeconds(1.3f);
    EXPECT_EQ(GetScene().Find("Marker(Clone)"), nullptr);
}

} // namespace
} // namespace goldrun_test
