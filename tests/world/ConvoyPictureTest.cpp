// The convoys drawn by the window runner: "convoy.png" a merchant with its guards on station,
// "boarding.png" the ship alongside it during a pillage, "merchant_warning.png" and
// "mutiny.png" the crew's panels. The pictures go to the test's own folder, or to
// VARNHOLT_SCREENSHOT_DIR for a person to look at; without a display SDL's dummy driver stands in.
#include "core/HealthController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/WindowRunner.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/FrameCapture.h"
#include "solo/PlayerController.h"
#include "tests/world/WorldRunFixture.h"
#include "world/MerchantController.h"
#include "world/MerchantGone.h"
#include "world/MerchantSpawn.h"
#include "world/WorldNames.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

namespace world_testing
{
namespace
{
namespace names = game::world_names;

class ConvoyPicture : public WorldRunFixture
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
    void Shoot(const char* name)
    {
        engine::WindowRunnerDef def;
        def.frames = 4;
        def.screenshot = File(name);
        ASSERT_EQ(engine::WindowRunner(Game(), def).Run(), 0);
        EXPECT_TRUE(engine::FrameCapture::LoadPng(def.screenshot).has_value());
    }
};

TEST_F(ConvoyPicture, AConvoyABoardingAndTheCrewsPanels)
{
    Load("GoldenRun");
    GetScene().Find(names::SPAWNER_HANDLER)->SetActive(false);
    const engine::Vec2 ship{8.0f, -58.0f};
    HoldShip(ship, 1.1f);
    ShipHealth().Health = ShipHealth().MaxHealth = 1000000;
    Ship().goldMultiplier = 6; // two guards
    auto& spawn = *GetScene().Find(names::MERCHANT_SPAWNER_HANDLER)->GetComponent<game::MerchantSpawn>();
    spawn.timeBtwSpawn() = 0.0f;
    HoldShip(ship, 0.1f);
    auto* merchant = GetScene().FindWithTag(names::MERCHANT_TAG)->GetComponent<game::MerchantController>();
    ASSERT_NE(merchant, nullptr);
    // On the southern route, inside the view, its guards taking station.
    const engine::Vec2 at{24.0f, -50.0f};
    merchant->GetComponent<engine::Rigidbody2D>()->SetPosition(at);
    int n = 0;
    for (engine::GameObject* guard : GetScene().FindAllWithTag(names::GUARD_TAG))
        guard->GetComponent<engine::Rigidbody2D>()->SetPosition(at + engine::Vec2{n++ == 0 ? -5.0f : 5.0f, 3.0f});
    merchant->speed = 0.6f;
    HoldShip({-4.0f, -62.0f}, 1.5f);
    Shoot("convoy.png");

    merchant->speed = 0.0f;
    merchant->rotateSpeed = 0.0f;
    const engine::Vec2 point = merchant->GetObject().FindChild(names::LEFT_BOARDING_POINT)->GetTransform().Position();
    MoveShip(point + engine::Vec2{-1.0f, 0.0f});
    Step();
    ASSERT_TRUE(Ship().beginBoarding);
    StepSeconds(1.5f);
    Shoot("boarding.png");
    StepSeconds(4.0f);

    auto& gone = *GetScene().Find(names::MERCHANT_SPAWNER_HANDLER)->GetComponent<game::MerchantGone>();
    gone.merchantsAtPort = 1;
    gone.CheckNumber();
    Shoot("merchant_warning.png");
    gone.EndMerchantTuto();
    gone.merchantsAtPort = 3;
    gone.CheckNumber();
    Shoot("mutiny.png");
}

} // namespace
} // namespace world_testing
