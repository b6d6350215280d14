/*
 * Drives a ship's health component frame by frame in a headless scene and checks hull, armour,
 * fire, repairs, speed, timed powers, sprites and effects. A test loads a ship from a definition,
 * changes a field or calls a power, steps some frames or seconds, and reads the health fields and
 * the counters of the fake ship. Stepping matters: damage is applied at once, while death, fire
 * and speed are worked out in the frame, so a check made before a step still sees the old state.
 */
#include "core/HealthController.h"

#include "core/GameConfigurationManager.h"
#include "engine/core/Log.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Slider.h"
#include "tests/core/ShipTestSupport.h"

#include <gtest/gtest.h>

namespace core_tests
{
namespace
{

using game::HealthController;

class HealthControllerTest : public ShipFixture
{
protected:
    engine::ParticleSystem* Fire(engine::GameObject& ship) { return Health(ship).fireShip.Get(); }
    // Sets the hull and lets one frame run.
    void SetHull(engine::GameObject& ship, int health)
    {
        Health(ship).Health = health;
        Step();
    }
};

// Armour absorbs what it can and the hull takes the rest: 30 damage on 10 armour leaves 20 for a
// hull of 100, giving 80. The display is refreshed once per hit, even when the armour takes it
// whole. No frame runs between the cases, so a sunk hull has no further effect here.
TEST_F(HealthControllerTest, DamageTakesArmourFirstThenHull)
{
    struct Case
    {
        int armor, health, damage, wantArmor, wantHealth;
    };
    const Case cases[] = {
        {10, 100, 30, 0, 80},  // armour soaks part
        {10, 100, 10, 0, 100}, // armour soaks exactly all
        {0, 100, 25, 0, 75},   // no armour
        {20, 100, 5, 15, 100}, // armour left over
        {0, 10, 40, 0, -30},   // the hull may go below zero
    };
    engine::GameObject& ship = AddShip("Ship", MakeShip(100, 50, 0));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.damage);
        Health(ship).Armor = c.armor;
        Health(ship).Health = c.health;
        const int displays = Controller(ship).displayUpdates;
        Health(ship).TreatDamage(c.damage);
        EXPECT_EQ(Health(ship).Armor, c.wantArmor);
        EXPECT_EQ(Health(ship).Health, c.wantHealth);
        EXPECT_EQ(Controller(ship).displayUpdates, displays + 1);
    }
}

TEST_F(HealthControllerTest, ShipDiesOnceBelowOneAndTakesNoMoreHits)
{
    engine::GameObject& ship = AddShip("Ship", MakeShip(100, 0, 0));
    engine::GameObject& other = AddShip("Other", MakeShip(100, 0, 0));
    Health(ship).TreatDamage(99);
    Step(5);
    EXPECT_EQ(Controller(ship).deaths, 0) << "one hull point left is still afloat";

    Health(ship).TreatDamage(1);
    EXPECT_EQ(Controller(ship).deaths, 0) << "the death waits for the frame";
    // Thirty frames with the hull at 0 must count one death, not one per frame.
    Step(30);
    EXPECT_EQ(Controller(ship).deaths, 1);
    EXPECT_EQ(Controller(other).deaths, 0);

    Health(ship).TreatDamage(50);
    EXPECT_EQ(Health(ship).Health, 0) << "a wreck takes no more damage";
    Health(ship).FullRepairShip();
    Health(ship).AdrenalineChoirs(5);
    StepSeconds(3.0f);
    EXPECT_EQ(Health(ship).Health, 0) << "no power raises a wreck";
    EXPECT_EQ(Controller(ship).deaths, 1);

    // Reloaded (a respawn), the ship can sink again.
    Health(ship).reloadShip(MakeShip(100, 0, 0));
    Step();
    Health(ship).TreatDamage(120);
    Step(3);
    EXPECT_EQ(Controller(ship).deaths, 2);
}

// With megalodonDeath set, a hull of 0 brings no death call on the controller, even after ten
// frames.
TEST_F(HealthControllerTest, MegalodonKillSkipsTheOrdinaryDeath)
{
    engine::GameObject& ship = AddShip("Ship", MakeShip(100, 0, 0));
    Health(ship).megalodonDeath = true;
    Health(ship).Health = 0;
    Step(10);
    EXPECT_EQ(Controller(ship).deaths, 0);
}

TEST_F(HealthControllerTest, FireGrowsAsTheHullFallsAndGoesOutAboveHalf)
{
    engine::GameObject& ship = AddShip("Ship", MakeShip(100, 0, 0));
    Step();
    EXPECT_FALSE(Health(ship).fireState);

    struct Case
    {
        int health;
        float rate;
    };
    // The order matters, since the rate rises while the ship burns but does not come back down: 30
    // gives 6, and a hull back at 40 keeps 6. Once 19 has set 10, a hull of 45 still burns at 10,
    // although 50 had started at 3. The maximum is 100, so the numbers can be read as percentages.
    const Case burning[] = {{50, 3.0f}, {30, 6.0f}, {40, 6.0f}, {19, 10.0f}, {45, 10.0f}};
    for (const Case& c : burning)
    {
        SCOPED_TRACE(c.health);
        SetHull(ship, c.health);
        ASSERT_TRUE(Health(ship).fireState);
        ASSERT_NE(Fire(ship), nullptr);
        EXPECT_FLOAT_EQ(Fire(ship)->emissionRateOverTime, c.rate);
        EXPECT_TRUE(Fire(ship)->GetObject().IsChildOf(ship));
    }
    engine::GameObject* smoke = Fire(ship)->GetObject().FindChild("ShipSmoke");
    ASSERT_NE(smoke, nullptr);

    // One point above half puts the fire out. The fire object stays but stops emitting, and its
    // smoke is detached from the ship.
    SetHull(ship, 51);
    EXPECT_FALSE(Health(ship).fireState);
    EXPECT_TRUE(Logs().Contains("J'éteins le feu"));
    ASSERT_NE(Fire(ship), nullptr);
    EXPECT_FALSE(Fire(ship)->IsEmitting());
    EXPECT_EQ(smoke->Parent(), nullptr) << "the last smoke drifts off where it is";
    EXPECT_FALSE(smoke->GetComponent<engine::ParticleSystem>()->IsEmitting());
}

TEST_F(HealthControllerTest, SoloHammerGivesATenthEveryHalfSecondUpToTheMaximum)
{
    // A tenth of 95 is 9.5, cut to 9, so the hull climbs from 50 through 59, 68, 77 and 86 to 95.
    engine::GameObject& ship = AddShip("Ship", MakeShip(95, 0, 0));
    Health(ship).Health = 50;
    Health(ship).FullRepairShip();
    Step(); // first tick at once
    EXPECT_EQ(Health(ship).Health, 59);
    std::vector<int> seen{59};
    // Each pass waits for a change of hull or the end of the repair. The last entry repeats 95
    // because the repair then ended without raising the hull. The limits of 20 entries and 60
    // frames keep a stuck repair from looping forever.
    while (Health(ship).healStack >= 1 && seen.size() < 20)
    {
        const int before = Health(ship).Health;
        StepUntil([&] { return Health(ship).Health != before || Health(ship).healStack < 1; }, 60);
        seen.push_back(Health(ship).Health);
    }
    EXPECT_EQ(seen, (std::vector<int>{59, 68, 77, 86, 95, 95}));
    EXPECT_EQ(Health(ship).healStack, -1);
    EXPECT_GE(Controller(ship).hammerTicks, 5);
}

TEST_F(HealthControllerTest, ShipSunkDuringARepairStaysSunk)
{
    engine::GameObject& ship = AddShip("Ship", MakeShip(100, 0, 0));
    Health(ship).Health = 20;
    Health(ship).FullRepairShip();
    Step(2);
    // The hull is now far below zero, and the six seconds outlast the remaining ticks, so a tick
    // that still healed would show.
    Health(ship).TreatDamage(200);
    StepSeconds(6.0f);
    EXPECT_LT(Health(ship).Health, 1);
    EXPECT_EQ(Controller(ship).deaths, 1);
}

TEST_F(HealthControllerTest, OnlineHammerReportsTicksToTheMasterAndLeavesTheHullAlone)
{
    GoOnline();
    Config().CurrentShipInGame = std::make_shared<game::UpgradableShipDefinition>(HealthController::DefaultShipID, 0);
    const int catalogueMax = Config().GetBddShipDefinitionById(HealthController::DefaultShipID)->MaxHealth();
    // With at least 10 points, a tenth of the hull is at least one point and the starting hull of
    // 10 fits the ship.
    ASSERT_GE(catalogueMax, 10);

    engine::GameObject& ship = GetScene().CreateObject("Online");
    auto& online = ship.AddComponent<FakeOnlineShip>();
    auto& health = ship.AddComponent<HealthController>();
    health.reloadShip(MakeShip(catalogueMax, 0, 0));
    health.Health = 10;
    Step();
    health.FullRepairShip();
    // Ten ticks at half a second take about five seconds, so eight leave time for an eleventh
    // report to show if the repair did not stop.
    StepSeconds(8.0f);
    EXPECT_EQ(health.Health, 10);
    ASSERT_EQ(online.repairReports.size(), 10u);
    // Neighbouring reports must lie half a second apart, give or take one and a half frames at 60
    // per second.
    for (std::size_t i = 1; i < online.repairReports.size(); ++i)
        EXPECT_NEAR(online.repairReports[i] - online.repairReports[i - 1], 0.5, 1.5 / 60.0);
}

TEST_F(HealthControllerTest, TimedSpeedChangesAddUpAndRunOut)
{
    engine::GameObject& ship = AddShip("Ship", MakeShip(100, 0, 0, 3.5f));
    HealthController& health = Health(ship);
    Step();
    EXPECT_FLOAT_EQ(health.CurrentSpeed, 3.5f);

    // An entry is a speed change and its duration in seconds. 3.5 + 3 gives 6.5, and the second
    // entry lowers that to 5.5 until it runs out after half a second.
    health.deltaSpeedList.push_back({3.0f, 2.0f});
    Step();
    EXPECT_FLOAT_EQ(health.CurrentSpeed, 6.5f);
    health.deltaSpeedList.push_back({-1.0f, 0.5f}); // a chained ball on top
    Step();
    EXPECT_FLOAT_EQ(health.CurrentSpeed, 5.5f);
    StepSeconds(0.6f);
    EXPECT_FLOAT_EQ(health.CurrentSpeed, 6.5f);
    StepSeconds(1.5f);
    EXPECT_FLOAT_EQ(health.CurrentSpeed, 3.5f);
    EXPECT_TRUE(health.deltaSpeedList.empty());

    // Friction is taken off the speed, and 3.5 - 10 is held at 0.
    health.Friction = 10.0f;
    Step();
    EXPECT_FLOAT_EQ(health.CurrentSpeed, 0.0f) << "never negative";
    EXPECT_FLOAT_EQ(health.Speed, 0.0f);
}

TEST_F(HealthControllerTest, AnchoredOrMooredShipStandsStill)
{
    engine::GameObject& ship = AddShip("Ship", MakeShip(100, 0, 0, 3.5f));
    HealthController& health = Health(ship);
    health.deltaSpeedList.push_back({3.0f, 10.0f});
    health.Friction = 1.0f;
    Controller(ship).anchorOn = true;
    // Speed is still worked out as 3.5 + 3 - 1 = 5.5, but CurrentSpeed is held at 0 and the
    // friction is cleared, which is why it is set again before the mooring case.
    Step();
    EXPECT_FLOAT_EQ(health.CurrentSpeed, 0.0f);
    EXPECT_FLOAT_EQ(health.Friction, 0.0f);
    EXPECT_FLOAT_EQ(health.Speed, 5.5f) << "the computed speed is kept for when the anchor is weighed";

    Controller(ship).anchorOn = false;
    Controller(ship).atBase = true;
    health.Friction = 1.0f;
    Step();
    EXPECT_FLOAT_EQ(health.CurrentSpeed, 0.0f);
    EXPECT_FLOAT_EQ(health.Friction, 0.0f);
}

TEST_F(HealthControllerTest, ChoirsGiveHalfTheHullAndTakeBackExactlyThat)
{
    game::UpgradableShipDefinition def = MakeShip(150, 0, 0);
    Config().CurrentShipInGame = std::make_shared<game::UpgradableShipDefinition>(def);
    engine::GameObject& ship = AddShip("Ship", def);
    HealthController& health = Health(ship);
    health.Health = 60;
    Step();
    health.AdrenalineChoirs(3);
    EXPECT_EQ(health.MaxHealth, 225);
    EXPECT_EQ(health.Health, 225) << "the solo ship fills the hull to the new maximum";
    EXPECT_EQ(health.AdrenalineHealth, 75);
    StepSeconds(3.2f);
    // Taking back the 75 brings both maximum and hull from 225 to 150; the hull does not return to
    // the 60 it had before the power.
    EXPECT_EQ(health.MaxHealth, 150);
    EXPECT_EQ(health.Health, 150);
    EXPECT_EQ(Controller(ship).choirsEnds, 1);

    // Without a current ship record (a guest), the loaded hull is the measure.
    Config().CurrentShipInGame.reset();
    health.AdrenalineChoirs(1);
    EXPECT_EQ(health.MaxHealth, 225);
    StepSeconds(1.2f);
    EXPECT_EQ(health.MaxHealth, 150);
}

TEST_F(HealthControllerTest, ChoirsEndingAfterDeathOrRespawnChangesNothing)
{
    game::UpgradableShipDefinition def = MakeShip(100, 0, 0);
    Config().CurrentShipInGame = std::make_shared<game::UpgradableShipDefinition>(def);
    engine::GameObject& ship = AddShip("Ship", def);
    HealthController& health = Health(ship);
    health.AdrenalineChoirs(2);
    Step();
    health.TreatDamage(500);
    // The two seconds run out after the ship has sunk, and the controller is not told of the
    // power's end.
    StepSeconds(2.5f);
    EXPECT_LT(health.Health, 1) << "the end of the power must not fill a wreck";
    EXPECT_EQ(Controller(ship).choirsEnds, 0);

    health.reloadShip(def);
    Step();
    health.AdrenalineChoirs(2);
    // If the old power still took back its bonus of 50, the new ship would end at 250 and not at
    // 300.
    health.reloadShip(MakeShip(300, 0, 0)); // a new ship before the power ends
    StepSeconds(2.5f);
    EXPECT_EQ(health.MaxHealth, 300);
    EXPECT_EQ(health.Health, 300);
}

TEST_F(HealthControllerTest, HourglassOnTheRepairGaugeSurvivesAShipLoad)
{
    engine::GameObject& loaderObject = GetScene().CreateObject("RepairLoader");
    auto& loader = loaderObject.AddComponent<engine::Slider>();
    loader.SetMaxValue(10.0f);
    engine::GameObject& ship = AddShip("Ship", MakeShip(100, 0, 0));
    Step(); // binds the gauge
    HealthController& health = Health(ship);
    health.reloadShip(MakeShip(100, 0, 0)); // repair time 4
    EXPECT_FLOAT_EQ(loader.MaxValue(), 4.0f);

    // The argument is a duration in seconds. Each running reduction halves the gauge, so 4 becomes
    // 2 and then 1.
    health.ReduceRepairTimer(2.0f);
    EXPECT_FLOAT_EQ(loader.MaxValue(), 2.0f);
    health.ReduceRepairTimer(4.0f);
    EXPECT_FLOAT_EQ(loader.MaxValue(), 1.0f);
    // A load alone would put the gauge back to 4; the two running reductions must still count,
    // which gives 1.
    health.reloadShip(MakeShip(100, 0, 0)); // respawn meanwhile
    EXPECT_FLOAT_EQ(loader.MaxValue(), 1.0f);
    // The two-second reduction has ended while the four-second one still runs. After 4.2 seconds
    // in all, both are gone.
    StepSeconds(2.2f);
    EXPECT_FLOAT_EQ(loader.MaxValue(), 2.0f);
    StepSeconds(2.0f);
    EXPECT_FLOAT_EQ(loader.MaxValue(), 4.0f);
}

TEST_F(HealthControllerTest, ReloadShipLoadsStatsHullAndCatalogueArmour)
{
    // The arguments are hull, maximum armour, starting armour and speed. Having 60 and 20 differ
    // catches a load that fills the armour to its maximum.
    game::UpgradableShipDefinition def = MakeShip(180, 60, 20, 4.0f);
    def.width = 1.5f;
    def.length = 4.0f;
    def.offsetX = 0.25f;
    def.offsetY = -0.5f;
    def.type = game::ShipDefinition::ShipType::Corvette;
    engine::GameObject& ship = AddShip("Ship", def);
    HealthController& health = Health(ship);
    EXPECT_EQ(health.MaxHealth, 180);
    EXPECT_EQ(health.Health, 180);
    EXPECT_EQ(health.MaxArmor, 60);
    EXPECT_EQ(health.Armor, 20) << "the ship sails out with its starting armour";
    EXPECT_FLOAT_EQ(health.ShipSpeed, 4.0f);
    EXPECT_EQ(health.ShipType, game::ShipDefinition::ShipType::Corvette);
    EXPECT_EQ(Controller(ship).loadedMaxHealth, 180);
    auto* capsule = ship.GetComponent<engine::CapsuleCollider2D>();
    EXPECT_FLOAT_EQ(capsule->Size().x, 1.5f);
    EXPECT_FLOAT_EQ(capsule->Size().y, 4.0f);
    EXPECT_FLOAT_EQ(capsule->Offset().x, 0.25f);
    EXPECT_FLOAT_EQ(capsule->Offset().y, -0.5f);
}

// A player's ship takes the folder of its team, and the second team also gets Red in place of
// Pirate in the name. A navy ship ignores the team number: Enemy_Ship_05 becomes the boss,
// Enemy_Ship_03 a galion, and the ending xx, which is no number, a sloop.
TEST_F(HealthControllerTest, HullSpritesByTeamAndNavyClass)
{
    struct Case
    {
        const char* sprite;
        bool npc;
        int team;
        const char* wantSail; // empty: one of the four navy variants
        const char* wantParkedFolder;
        const char* navyPrefix;
    };
    const Case cases[] = {
        {"Pirate_Corvette_01", false, 1, "Ships/BlackTeam/Pirate_Corvette_01", "Ships/BlackTeam/BlackTeam_Parked/", ""},
        {"Pirate_Corvette_01", false, 2, "Ships/RedTeam/Red_Corvette_01", "Ships/RedTeam/RedTeam_Parked/", ""},
        {"Enemy_Ship_05", true, 1, "Ships/NavyTeam/Navy_Boss_01", "Ships/NavyTeam/NavyTeam_Parked/", ""},
        {"Enemy_Ship_03", true, 2, "", "Ships/NavyTeam/NavyTeam_Parked/", "Ships/NavyTeam/Navy_Galion_0"},
        {"Enemy_Ship_xx", true, 1, "", "Ships/NavyTeam/NavyTeam_Parked/", "Ships/NavyTeam/Navy_Sloop_0"},
    };
    engine::Resources& resources = Game().GetResources();
    auto registerPair = [&](const std::string& sail, const std::string& parked)
    {
        resources.RegisterSprite(sail, std::make_shared<engine::Sprite>());
        resources.RegisterSprite(parked, std::make_shared<engine::Sprite>());
    };
    registerPair("Ships/BlackTeam/Pirate_Corvette_01", "Ships/BlackTeam/BlackTeam_Parked/Pirate_Corvette_01_Parked");
    registerPair("Ships/RedTeam/Red_Corvette_01", "Ships/RedTeam/RedTeam_Parked/Red_Corvette_01_Parked");
    registerPair("Ships/NavyTeam/Navy_Boss_01", "Ships/NavyTeam/NavyTeam_Parked/Navy_Boss_01_Parked");
    // Variants 1 to 4 are registered for both classes, since the test accepts whichever one the
    // load picks.
    for (int v = 1; v <= 4; ++v)
        for (const char* cls : {"Galion", "Sloop"})
        {
            const std::string name = std::string("Navy_") + cls + "_0" + std::to_string(v);
            registerPair("Ships/NavyTeam/" + name, "Ships/NavyTeam/NavyTeam_Parked/" + name + "_Parked");
        }

    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.sprite) + " team " + std::to_string(c.team));
        // The sprite path is read from the log below, so the lines of the case before must be
        // gone.
        Logs().Clear();
        game::UpgradableShipDefinition def = MakeShip(100, 0, 0);
        def.spriteName = c.sprite;
        def.userType =
            c.npc ? game::ShipDefinition::UserTypeAvailable::NPC : game::ShipDefinition::UserTypeAvailable::Player;
        engine::GameObject& ship = GetScene().CreateObject("Ship");
        ship.AddComponent<FakeSoloShip>();
        auto& health = ship.AddComponent<HealthController>();
        // Set before the load, because the load chooses the sprites by team.
        health.CurrentTeamNumber = c.team;
        health.reloadShip(def);
        std::string loaded;
        for (const engine::LogEntry& e : Logs().Entries())
            if (e.text.rfind("reloadShip load : ", 0) == 0)
                loaded = e.text.substr(std::string("reloadShip load : ").size());
        if (*c.wantSail)
            EXPECT_EQ(loaded, c.wantSail);
        else
        {
            ASSERT_EQ(loaded.rfind(c.navyPrefix, 0), 0u) << loaded;
            const char variant = loaded.back();
            EXPECT_TRUE(variant >= '1' && variant <= '4') << loaded;
        }
        EXPECT_TRUE(Logs().Contains(std::string("reloadShip load spriteStopPath : ") + c.wantParkedFolder));
        EXPECT_NE(health.spriteSail, nullptr);
        EXPECT_NE(health.spriteStop, nullptr);
        GetScene().Destroy(ship);
        Step();
    }
}

TEST_F(HealthControllerTest, SoloEffectsPlayByNameAndStopWhenAsked)
{
    engine::GameObject& ship = AddShip("Ship", MakeShip(100, 0, 0));
    HealthController& health = Health(ship);
    health.PlayerFXPlay("Choirs");
    Step(2);
    engine::GameObject* fx = health.playerFXDisplayer.Get();
    ASSERT_NE(fx, nullptr);
    // The display has one particle child per effect name, and playing one must leave the others
    // silent.
    for (const std::string& name : EffectNames())
    {
        SCOPED_TRACE(name);
        auto* ps = fx->FindChild(name)->GetComponent<engine::ParticleSystem>();
        EXPECT_EQ(ps->IsEmitting(), name == "Choirs");
    }
    health.PlayerFXStop("Choirs");
    EXPECT_FALSE(fx->FindChild("Choirs")->GetComponent<engine::ParticleSystem>()->IsEmitting());

    // This two-argument form is a routine that stops the effect after a delay in seconds. It
    // starts before the play, yet the effect still runs in the next frame and is off after 1.1
    // seconds.
    health.StartRoutine(health.PlayerFXStop(std::string("DamageBoost"), 1));
    health.PlayerFXPlay("DamageBoost");
    engine::GameObject* boost = health.playerFXDisplayer.Get();
    Step();
    EXPECT_TRUE(boost->FindChild("DamageBoost")->GetComponent<engine::ParticleSystem>()->IsEmitting());
    StepSeconds(1.1f);
    EXPECT_FALSE(boost->FindChild("DamageBoost")->GetComponent<engine::ParticleSystem>()->IsEmitting());
}

} // namespace
} // namespace core_tests
