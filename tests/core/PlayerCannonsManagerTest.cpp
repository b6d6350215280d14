/*
 * Exercises a ship's side guns: reloading, charging, ammunition types, the hourglass, the HUD
 * gauges and the fire buttons. A test sets the cool-downs and charges directly, calls a shoot
 * method and steps frames, then reads the shots that the ship's controller recorded. Cool-downs
 * count upwards, and a side may fire once its counter has passed the reload time. That reload
 * time, the loader sliders and the fired flags are shared through the game instance, while charges
 * and cool-downs belong to the component.
 */
#include "core/PlayerCannonsManager.h"

#include "core/BulletSpawnsPointManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "tests/core/ShipTestSupport.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace core_tests
{
namespace
{

using game::PlayerCannonsManager;

constexpr int SHIP_ID = 100100299;
// Used as tolerance, since delayed shots and timers can act only when a frame runs.
constexpr float FRAME = 1.0f / 60.0f;

class PlayerCannonsManagerTest : public ShipFixture
{
protected:
    void SetUp() override
    {
        ShipFixture::SetUp();
        // A catalogue row of our own: a stagger of 0.36 s between balls at most.
        auto row = std::make_shared<game::ShipDefinition>(SHIP_ID);
        row->SetShootingDelay(400.0f);
        Config().shipDefinitionList.push_back(row);
        Game().GetResources().RegisterTemplate("HUD/ChargedMarker", [](engine::GameObject& root)
                                               { root.AddComponent<engine::RectTransform>(); });

        game::UpgradableShipDefinition def = MakeShip(100, 0, 0);
        // The same ID as the catalogue row above, which ties this ship to the row's shooting
        // delay.
        def.entityID = SHIP_ID;
        ship_ = &AddShip("Ship", def);
        engine::GameObject& container = GetScene().CreateObject("CannonPoints", ship_);
        // Builds two columns of four points, with x at -0.5 and 0.5 and y from -1.5 to 1.5. The
        // names L0 to L3 and R0 to R3 are what the tests find in a shot's point.
        for (int i = 0; i < 4; ++i)
            for (float side : {-0.5f, 0.5f})
            {
                engine::GameObject& point =
                    GetScene().CreateObject((side < 0 ? "L" : "R") + std::to_string(i), &container);
                point.GetTransform().SetLocalPosition({side, static_cast<float>(i) - 1.5f});
            }
        points_ = &container.AddComponent<game::BulletSpawnsPointManager>();
        cannons_ = &ship_->AddComponent<PlayerCannonsManager>();
        cannons_->BulletePrefab = "Shots/Ball";
        cannons_->BulleteLongShotPrefab = "Shots/LongBall";
        cannons_->chainedBulletsPrefab = "Shots/Chained";
        cannons_->dragonShotPrefab = "Shots/Dragon";
        cannons_->firebrandPrefab = "Shots/Firebrand";
        cannons_->MinesPrefab = "Shots/Mine";
        cannons_->OilPrefab = "Shots/Oil";
        cannons_->GrosseBerthaPrefab = "Shots/Bertha";
        cannons_->pingChargedFire = "HUD/ChargedMarker";
    }

    std::vector<engine::Transform*> Left() const { return points_->LeftSpawnsPointList(); }
    std::vector<engine::Transform*> Right() const { return points_->RightSpawnsPointList(); }
    // A reference into the controller's own list, so clearing or sorting it changes the record
    // itself.
    std::vector<Shot>& Shots() { return Controller(*ship_).shots; }
    void Ready()
    {
        // Well above the 3 s reload, so both sides can fire at once without stepping through a
        // cool-down.
        cannons_->leftCanonsCooldown = 10.0f;
        cannons_->rightCanonsCooldown = 10.0f;
    }
    // Both sliders of the HUD and the charge gauges.
    engine::Slider& AddHudSlider(const std::string& name)
    {
        auto& slider = GetScene().CreateObject(name).AddComponent<engine::Slider>();
        // Equals the 3 s reload time the hourglass test starts from.
        slider.SetMaxValue(3.0f);
        return slider;
    }

    // None of these pointers owns its object. After a test destroys the ship, none of them may be
    // used.
    engine::GameObject* ship_ = nullptr;
    game::BulletSpawnsPointManager* points_ = nullptr;
    PlayerCannonsManager* cannons_ = nullptr;
};

TEST_F(PlayerCannonsManagerTest, SideFiresOnlyOnceItHasReloaded)
{
    Step();
    // Just short of the 3 s reload. The refused press must not reset the counter either.
    cannons_->leftCanonsCooldown = 2.9f;
    cannons_->ShootLeftSide(Left(), PlayerCannonsManager::NORMAL);
    Step();
    EXPECT_TRUE(Shots().empty());
    EXPECT_GT(cannons_->leftCanonsCooldown, 2.9f) << "the cool-down keeps growing";

    // Brings the counter to about 3.1 s, so the next press fires one ball from each of the four
    // left points.
    StepSeconds(0.2f);
    cannons_->ShootLeftSide(Left(), PlayerCannonsManager::NORMAL);
    StepSeconds(1.0f);
    EXPECT_EQ(Shots().size(), 4u);
    EXPECT_TRUE(PlayerCannonsManager::Shared::Of(Game()).fireLeftSide);
    EXPECT_FALSE(PlayerCannonsManager::Shared::Of(Game()).fireRightSide);

    // Right after a shot the side is cooling: a second press fires nothing.
    cannons_->ShootLeftSide(Left(), PlayerCannonsManager::NORMAL);
    // The second press came about 1 s into the reload. A shot it had wrongly released would be
    // recorded by now.
    StepSeconds(1.0f);
    EXPECT_EQ(Shots().size(), 4u);
    StepSeconds(3.0f);
    // Some 5 s have passed since the broadside, so a counter that kept growing would be near 5.
    EXPECT_LE(cannons_->leftCanonsCooldown, 3.0f + 2 * FRAME) << "it stops just above the reload time";
}

// A charge of 1 s is below the full charge, so the side still fires a broadside, with faster balls
// and shorter gaps.
TEST_F(PlayerCannonsManagerTest, BroadsideIsSpacedOverThePointsAndFasterWithCharge)
{
    Step();
    Ready();
    cannons_->timePressedL = 1.0f;
    const double fired = Game().GetTime().time;
    cannons_->ShootLeftSide(Left(), PlayerCannonsManager::NORMAL);
    // The charge and the cool-down are reset inside the call, before the delayed balls leave, so a
    // second press during the broadside finds the side cooling.
    EXPECT_EQ(cannons_->timePressedL, 0.0f);
    EXPECT_EQ(cannons_->leftCanonsCooldown, 0.0f);
    EXPECT_EQ(Controller(*ship_).reloadFx, 1);
    StepSeconds(2.0f);

    ASSERT_EQ(Shots().size(), 4u);
    // 400 * 0.09 / 100 = 0.36 s is the longest gap without charge. A charge of 1 s takes half of
    // it away, which leaves 0.18 s.
    const float sd = 400.0f * 0.09f / 100.0f;
    const float most = sd - sd * 1.0f * 0.5f;
    // Each ball waits its own random delay, so a later point may fire first.
    std::sort(Shots().begin(), Shots().end(), [](const Shot& x, const Shot& y) { return x.point < y.point; });
    for (std::size_t i = 0; i < Shots().size(); ++i)
    {
        SCOPED_TRACE(i);
        const Shot& s = Shots()[i];
        EXPECT_EQ(s.point, "L" + std::to_string(i));
        EXPECT_EQ(s.bullet, "Shots/Ball");
        EXPECT_EQ(s.direction, -1);
        EXPECT_EQ(s.vitesse, 5) << "a charge of 1 s adds 5 to the ball speed";
        const double delay = s.time - fired;
        if (i == 0)
            EXPECT_EQ(delay, 0.0) << "the first ball leaves with the release";
        else
        {
            // The bounds grow with the point's index: ball 3 leaves between 0.09 s and 0.54 s
            // after the release, plus up to one frame.
            EXPECT_GE(delay, static_cast<double>(i) * 0.03 - 1e-6);
            EXPECT_LE(delay, static_cast<double>(i) * most + FRAME + 1e-6);
        }
    }
}

// A charge of 2 s counts as full. Normal and chained ammunition then fire one long ball from the
// first point instead of four, while the other types use up the charge and the reload without a
// shot.
TEST_F(PlayerCannonsManagerTest, FullChargeGivesOneLongShotAndSpecialsFireNothing)
{
    struct Case
    {
        const char* type;
        bool longShot;
    };
    const Case cases[] = {{PlayerCannonsManager::NORMAL, true},  {PlayerCannonsManager::CHAINED, true},
                          {PlayerCannonsManager::MINES, false},  {PlayerCannonsManager::OIL, false},
                          {PlayerCannonsManager::DRAGON, false}, {PlayerCannonsManager::FIREBRAND, false}};
    Step();
    // The cases share one ship, so each round clears the shots, the flag and the cool-down. A flag
    // left from the round before would satisfy the check on its own.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type);
        Shots().clear();
        PlayerCannonsManager::Shared::Of(Game()).fireRightSide = false;
        Ready();
        cannons_->timePressedR = 2.0f;
        cannons_->ShootRightSide(Right(), c.type);
        // Oil lays its last slick 8 s after firing, so 9 s is long enough to catch even that one.
        StepSeconds(9.0f);
        EXPECT_EQ(cannons_->timePressedR, 0.0f);
        EXPECT_TRUE(PlayerCannonsManager::Shared::Of(Game()).fireRightSide) << "the side still goes into cool-down";
        if (c.longShot)
        {
            ASSERT_EQ(Shots().size(), 1u);
            EXPECT_EQ(Shots()[0].kind, "long");
            EXPECT_EQ(Shots()[0].bullet, "Shots/LongBall");
            EXPECT_EQ(Shots()[0].point, "R0");
            EXPECT_EQ(Shots()[0].direction, 1);
        }
        else
            EXPECT_TRUE(Shots().empty());
    }
}

TEST_F(PlayerCannonsManagerTest, SpecialAmmunitionShots)
{
    Step();
    Ready();
    const engine::Vec2 l0 = Left().front()->Position();
    const engine::Vec2 r0 = Right().front()->Position();
    cannons_->ShootLeftSide(Left(), PlayerCannonsManager::MINES);
    cannons_->ShootRightSide(Right(), PlayerCannonsManager::MINES);
    Step();
    ASSERT_EQ(Shots().size(), 2u);
    EXPECT_EQ(Shots()[0].kind, "static");
    EXPECT_EQ(Shots()[0].bullet, "Shots/Mine");
    // Mines are laid 2 units outwards from the first point of the side, to the left for one and to
    // the right for the other.
    EXPECT_FLOAT_EQ(Shots()[0].at.x, l0.x - 2.0f);
    EXPECT_FLOAT_EQ(Shots()[1].at.x, r0.x + 2.0f);
    EXPECT_FLOAT_EQ(Shots()[0].life, 20.0f);

    Shots().clear();
    Ready();
    // The dragon shot puts the left side into its reload, so the firebrand fired from that side
    // right afterwards is refused.
    cannons_->ShootLeftSide(Left(), PlayerCannonsManager::DRAGON);
    cannons_->timePressedR = 1.0f; // read by a firebrand from either side
    cannons_->ShootLeftSide(Left(), PlayerCannonsManager::FIREBRAND);
    Ready();
    cannons_->ShootRightSide(Right(), PlayerCannonsManager::CHAINED);
    StepSeconds(1.0f);
    // One dragon shot and four chained balls. The right charge is below 2 s, so the chained
    // ammunition is not turned into a single long shot.
    ASSERT_EQ(Shots().size(), 1u + 4u);
    EXPECT_EQ(Shots()[0].kind, "long");
    EXPECT_EQ(Shots()[0].bullet, "Shots/Dragon");
    EXPECT_EQ(Shots()[0].point, "L0");
    EXPECT_EQ(Shots()[1].bullet, "Shots/Chained");
    EXPECT_EQ(Shots()[1].direction, 1);
    // The first ball of a broadside has no delay, so R0 directly follows the dragon shot in the
    // record.
    EXPECT_EQ(Shots()[1].point, "R0");
    EXPECT_EQ(
        std::count_if(Shots().begin(), Shots().end(), [](const Shot& s) { return s.bullet == "Shots/Firebrand"; }), 0)
        << "the left side was cooling after its dragon shot";

    Shots().clear();
    Ready();
    cannons_->timePressedR = 1.0f;
    cannons_->ShootLeftSide(Left(), PlayerCannonsManager::FIREBRAND);
    Step();
    ASSERT_EQ(Shots().size(), 1u);
    EXPECT_EQ(Shots()[0].bullet, "Shots/Firebrand");
    EXPECT_EQ(Shots()[0].point, "L0");
    EXPECT_EQ(Shots()[0].direction, 1) << "the firebrand flies ahead of the ship";
    EXPECT_EQ(Shots()[0].vitesse, 5);
    // The shot left from the left side, yet the right side's charge gave it the extra speed of 5
    // and is used up.
    EXPECT_EQ(cannons_->timePressedR, 0.0f);
}

TEST_F(PlayerCannonsManagerTest, OilLaysFiveSlicksTwoSecondsApartWhereItWasFired)
{
    Step();
    Ready();
    // A copy taken before the ship moves, to compare with where the slicks end up.
    const engine::Vec2 at = Left().front()->Position();
    const double fired = Game().GetTime().time;
    cannons_->ShootLeftSide(Left(), PlayerCannonsManager::OIL);
    ship_->GetTransform().SetPosition({30.0f, 40.0f}); // sails on
    // The slicks come at 0, 2, 4, 6 and 8 s. Waiting 10 s leaves time for a sixth to show if the
    // count were wrong.
    StepSeconds(10.0f);
    ASSERT_EQ(Shots().size(), 5u);
    for (std::size_t i = 0; i < 5; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(Shots()[i].bullet, "Shots/Oil");
        EXPECT_NEAR(Shots()[i].time - fired, 2.0 * static_cast<double>(i), FRAME + 1e-4);
        // The position is fixed when the oil is fired, so the later slicks do not follow the ship
        // to its new place.
        EXPECT_FLOAT_EQ(Shots()[i].at.x, at.x);
        EXPECT_FLOAT_EQ(Shots()[i].at.y, at.y);
        EXPECT_FLOAT_EQ(Shots()[i].life, 20.0f);
    }
    EXPECT_EQ(Logs().Count(engine::LogLevel::Warning, "", "Oil"), 6u);
}

// Each glass halves the shared reload time when it starts and doubles it when it ends, so
// overlapping glasses may end in any order. Remembering the old value instead would lose changes
// made while a glass is running.
TEST_F(PlayerCannonsManagerTest, HourglassHalvesTheReloadAndEachEndDoublesItBack)
{
    engine::Slider& leftLoader = AddHudSlider("LeftLoader");
    engine::Slider& rightLoader = AddHudSlider("RightLoader");
    auto& statics = PlayerCannonsManager::Shared::Of(Game());
    statics.LeftLoader = &leftLoader;
    statics.RightLoader = &rightLoader;
    PlayerCannonsManager::SetGenericCoolDownForShoooting(3.0f);
    Step();
    // A value other than 0, so that the restart of the bar can be seen.
    leftLoader.SetValue(2.0f);

    // The argument is the glass's duration in seconds, not the factor. The first glass runs from 0
    // to 2 s and takes the reload from 3 to 1.5.
    cannons_->ReduceTimers(2);
    EXPECT_FLOAT_EQ(PlayerCannonsManager::GenericCoolDownForShoooting(), 1.5f);
    EXPECT_FLOAT_EQ(leftLoader.MaxValue(), 1.5f);
    EXPECT_FLOAT_EQ(leftLoader.Value(), 0.0f) << "the reload bars restart";
    EXPECT_FLOAT_EQ(rightLoader.MaxValue(), 1.5f);
    StepSeconds(1.0f);
    cannons_->ReduceTimers(2); // a second glass before the first ends
    EXPECT_FLOAT_EQ(PlayerCannonsManager::GenericCoolDownForShoooting(), 0.75f);
    // Now at 2.1 s: the first glass has ended and doubles 0.75 to 1.5, while the second runs on
    // until 3 s.
    StepSeconds(1.1f);
    EXPECT_FLOAT_EQ(PlayerCannonsManager::GenericCoolDownForShoooting(), 1.5f);
    leftLoader.SetValue(1.0f);
    StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(PlayerCannonsManager::GenericCoolDownForShoooting(), 3.0f);
    EXPECT_FLOAT_EQ(leftLoader.MaxValue(), 3.0f);
    EXPECT_FLOAT_EQ(leftLoader.Value(), 0.0f);
    EXPECT_EQ(Logs().Count(engine::LogLevel::Warning, "", "Timers Reduced"), 2u);
    EXPECT_EQ(Logs().Count(engine::LogLevel::Warning, "", "Timers Normal"), 2u);

    // A shop upgrade during the glass scales the current value and is kept at its end.
    cannons_->ReduceTimers(1);
    // The glass has made 3 into 1.5, and the upgrade makes that 1.2. Doubling at the end gives
    // 2.4, which is the upgrade applied to the full 3 s.
    PlayerCannonsManager::SetGenericCoolDownForShoooting(PlayerCannonsManager::GenericCoolDownForShoooting() * 0.8f);
    StepSeconds(1.2f);
    EXPECT_FLOAT_EQ(PlayerCannonsManager::GenericCoolDownForShoooting(), 2.4f);

    // A ship loaded during the glass ends at its own reload time, not twice that.
    cannons_->ReduceTimers(1);
    PlayerCannonsManager::LoadShipCoolDown(4.0f);
    // Loading halves the new 4 s at once because a glass is running. Otherwise its end would
    // double 4 to 8.
    EXPECT_FLOAT_EQ(PlayerCannonsManager::GenericCoolDownForShoooting(), 2.0f);
    StepSeconds(1.2f);
    EXPECT_FLOAT_EQ(PlayerCannonsManager::GenericCoolDownForShoooting(), 4.0f);
}

// The reload time outlives the ship because the game instance holds it, so a ship that goes down
// has to undo its own halving.
TEST_F(PlayerCannonsManagerTest, SunkShipGivesBackItsRunningHourglass)
{
    PlayerCannonsManager::SetGenericCoolDownForShoooting(3.0f);
    Step();
    // Long enough that the glass is still running when the ship is destroyed.
    cannons_->ReduceTimers(10);
    GetScene().Destroy(*ship_);
    Step();
    EXPECT_FLOAT_EQ(PlayerCannonsManager::GenericCoolDownForShoooting(), 3.0f);
    EXPECT_EQ(PlayerCannonsManager::Shared::Of(Game()).timerReductions, 0);
}

TEST_F(PlayerCannonsManagerTest, ChargeGaugeShowsTheChargeAndMarksAFullOne)
{
    // The gauges are not handed to the component, so they must exist under these names before the
    // first frame binds them.
    engine::Slider& gaugeL = AddHudSlider("ChargeLeftFire");
    engine::Slider& gaugeR = AddHudSlider("ChargeRightFire");
    Step(); // binds and hides the gauges
    EXPECT_EQ(gaugeL.GetObject().GetTransform().LocalScale().x, 0.0f);

    // One call starts the charge, and the frames that follow keep raising it.
    cannons_->ChargeLeftFire();
    cannons_->ChargeRightFire();
    EXPECT_GT(cannons_->timePressedL, 0.0f);
    // A scale of 0 hides a gauge. Showing the left one uses -1 on both axes, which mirrors it
    // against the right one.
    EXPECT_EQ(gaugeL.GetObject().GetTransform().LocalScale().x, -1.0f);
    EXPECT_EQ(gaugeL.GetObject().GetTransform().LocalScale().y, -1.0f);
    EXPECT_EQ(gaugeR.GetObject().GetTransform().LocalScale().x, 1.0f);
    StepSeconds(1.0f);
    EXPECT_NEAR(gaugeL.Value(), 1.0f, 2 * FRAME);
    EXPECT_FALSE(cannons_->fullGaugeL);
    // The charge is now about 2.1 s, past the 2 s that count as full, so both flags are set and a
    // marker is created under the gauge.
    StepSeconds(1.1f);
    EXPECT_TRUE(cannons_->fullGaugeL);
    EXPECT_TRUE(cannons_->fullGaugeR);
    engine::GameObject* marker = cannons_->chargedGaugeL.Get();
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->Parent(), &gaugeL.GetObject());
    EXPECT_FLOAT_EQ(marker->GetComponent<engine::RectTransform>()->sizeDelta.x, 300.0f) << "landscape";

    // Drops both charges and hides the gauges without a shot. The marker is left to ClearGauges.
    cannons_->FreezeWeapon();
    EXPECT_EQ(cannons_->timePressedL, 0.0f);
    EXPECT_EQ(cannons_->timePressedR, 0.0f);
    EXPECT_EQ(gaugeL.GetObject().GetTransform().LocalScale().x, 0.0f);
    cannons_->ClearGauges();
    // The handle is checked after a frame, once the marker's removal has taken effect.
    Step();
    EXPECT_EQ(cannons_->chargedGaugeL.Get(), nullptr);
    EXPECT_FALSE(cannons_->fullGaugeL);
}

TEST_F(PlayerCannonsManagerTest, FireButtonsReachTheShipsListener)
{
    // Like the gauges, the buttons are created before the first frame so that the ship can attach
    // its listeners to them.
    auto& left = GetScene().CreateObject("LeftFire").AddComponent<engine::Button>();
    auto& right = GetScene().CreateObject("RightFire").AddComponent<engine::Button>();
    Step();
    engine::UiEventData data;
    left.onPointerDown.Invoke(data);
    left.onPointerUp.Invoke(data);
    right.onPointerDown.Invoke(data);
    right.onPointerUp.Invoke(data);
    // The leading digit is the side, 1 for left and 2 for right, followed by the press or the
    // release.
    EXPECT_EQ(Controller(*ship_).buttons, (std::vector<std::string>{"1down", "1up", "2down", "2up"}));

    GetScene().Destroy(*ship_);
    Step();
    // Nothing is asserted afterwards: the test passes if the press returns without reaching the
    // destroyed ship.
    left.onPointerDown.Invoke(data); // the HUD outlives the ship
}

TEST_F(PlayerCannonsManagerTest, MortarShotGoesToTheShip)
{
    Step();
    cannons_->ShootBertha(*Left().front(), {12.0f, 3.0f}, 12.0f, 1.0f, 0.0f);
    // The mortar shot is recorded inside the call, without a frame and without readying the
    // cool-downs.
    ASSERT_EQ(Shots().size(), 1u);
    EXPECT_EQ(Shots()[0].kind, "ballistic");
    EXPECT_EQ(Shots()[0].bullet, "Shots/Bertha");
    EXPECT_FLOAT_EQ(Shots()[0].at.x, 12.0f);
}

} // namespace
} // namespace core_tests
