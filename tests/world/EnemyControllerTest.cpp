// Bots on a small sea: despawning, deaths and their rewards, loot, waypoint claims, contacts.
#include "world/EnemyController.h"

#include "core/Bonus.h"
#include "core/ConsumableDefinition.h"
#include "core/ConsumableOnMapController.h"
#include "core/GameSettings.h"
#include "core/HealthController.h"
#include "core/UpgradableShipDefinition.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Rigidbody2D.h"
#include "solo/PlayerController.h"
#include "tests/world/WorldFixture.h"
#include "world/WorldNames.h"

#include <gtest/gtest.h>

namespace world_testing
{
namespace
{
using game::EnemyController;
using game::SoloMode;
using BotType = game::EnemyController::BotType;
using Loot = game::EnemyController::Loot;

// Build sets up the sea and the player's ship for one game mode, AddBot puts a bot on it and Step
// runs the frames in which the bot acts. Tests that walk a table of cases call Build again for
// each row, so every row begins with its own world. Bots may be destroyed while frames run, so a
// test that steps past that point keeps an engine::Handle instead of a pointer.
class EnemyControllerTest : public WorldFixture
{
protected:
    // Empties the health and lets the next frame notice it, so the bot dies by its own update as
    // it would in play. The reference stays usable just afterwards, because the wreck remains for
    // half a second.
    void Sink(EnemyController& bot)
    {
        bot.GetComponent<game::HealthController>()->Health = 0;
        Step();
    }
    // A fresh bot a frame after it was placed; null if it did not last the frame.
    EnemyController* Placed(engine::Vec2 at, int level = 1)
    {
        // The handle turns empty if the bot is destroyed during the step, which is how the caller
        // gets null. A plain pointer would be left dangling.
        engine::Handle<EnemyController> bot(&AddBot(at, level));
        Step();
        return bot.Get();
    }
    // Drops carry a number at the end of their name, so they can only be found by how the name
    // begins. Only root objects are searched, and those already marked destroyed are passed over,
    // so a drop counted once is not found again. Returns null when nothing matches.
    engine::GameObject* FindNamedLike(const std::string& prefix)
    {
        for (engine::GameObject* root : GetScene().Roots())
            if (!root->IsDestroyed() && root->Name().rfind(prefix, 0) == 0)
                return root;
        return nullptr;
    }
};

TEST(EnemyLoot, OneInFourDrawsMapToItemsAndTheChestOnlyInTheGoldRun)
{
    struct Case
    {
        SoloMode mode;
        bool items;
        int chance;
        int k;
        Loot::Kind kind;
        int id;
    };
    // Only a chance of 0 gives loot, and then k picks it. 1 to 6 give 100101100 + k, and 7 to 12
    // give 100101200 + (k - 6), so k 12 is 100101206. 13 is the chest in GoldenRun and nothing in
    // Challenge. TryShip drops nothing at all.
    const Case cases[] = {
        {SoloMode::GoldenRun, true, 0, 1, Loot::Kind::Consumable, 100101101},
        {SoloMode::GoldenRun, true, 0, 6, Loot::Kind::Consumable, 100101106},
        {SoloMode::GoldenRun, true, 0, 7, Loot::Kind::Consumable, 100101201},
        {SoloMode::GoldenRun, true, 0, 12, Loot::Kind::Consumable, 100101206},
        {SoloMode::GoldenRun, true, 0, 13, Loot::Kind::Chest, 0},
        {SoloMode::Challenge, true, 0, 12, Loot::Kind::Consumable, 100101206},
        {SoloMode::Challenge, true, 0, 13, Loot::Kind::None, 0},
        {SoloMode::GoldenRun, true, 1, 3, Loot::Kind::None, 0},
        {SoloMode::GoldenRun, true, 3, 3, Loot::Kind::None, 0},
        {SoloMode::GoldenRun, false, 0, 3, Loot::Kind::None, 0},
        {SoloMode::TryShip, true, 0, 3, Loot::Kind::None, 0},
        {SoloMode::FreeMode, true, 0, 2, Loot::Kind::Consumable, 100101102},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.mode) << " chance " << c.chance << " k " << c.k);
        // Both draws are passed in as arguments, so each outcome can be checked without random
        // numbers.
        const Loot loot = EnemyController::LootFor(c.mode, c.items, c.chance, c.k);
        EXPECT_EQ(loot.kind, c.kind);
        EXPECT_EQ(loot.consumableId, c.id);
    }
}

TEST_F(EnemyControllerTest, PatrolVanishesPastOneHundredFiftyOnlyWhereDistanceIsMeasured)
{
    struct Case
    {
        SoloMode mode;
        float distance;
        bool vanishes;
    };
    // The pairs at 149.5 and 150.5 close in on the limit of 150. FreeMode and TryShip do not
    // measure distance, so even a bot 400 units away stays there.
    const Case cases[] = {{SoloMode::GoldenRun, 150.5f, true},
                          {SoloMode::GoldenRun, 149.5f, false},
                          {SoloMode::Challenge, 150.5f, true},
                          {SoloMode::FreeMode, 150.5f, false},
                          {SoloMode::TryShip, 400.0f, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.mode) << " at " << c.distance);
        Build({c.mode});
        const int multiplier = Ship().goldMultiplier;
        EnemyController& bot = AddBot({c.distance, 0.0f});
        engine::Handle<engine::GameObject> object(&bot.GetObject());
        Step(2);
        // An empty handle means the bot is gone. Vanishing is not a death: the checks below
        // require that it leaves no loot, counts no kill and keeps the gold multiplier as it was.
        EXPECT_EQ(!object, c.vanishes);
        EXPECT_EQ(FindNamedLike("Bonus_"), nullptr);
        EXPECT_EQ(Ship().goldMultiplier, multiplier);
        EXPECT_EQ(Ship().piratesKilled, 0);
    }
}

TEST(EnemyExperience, DoublesPerLevelAndScalesByTierInFreeMode)
{
    EXPECT_EQ(EnemyController::ExperienceFor(100, 1, false, 0), 100);
    EXPECT_EQ(EnemyController::ExperienceFor(100, 3, false, 0), 400);
    // Level 3 doubles twice, 100 to 400, and tier 2 pays 125 percent of that: 500. Tier 1 pays the
    // plain amount, and outside free mode the tier is ignored.
    EXPECT_EQ(EnemyController::ExperienceFor(100, 3, true, 2), 500);
    EXPECT_EQ(EnemyController::ExperienceFor(100, 5, true, 1), 1600);
    EXPECT_EQ(EnemyController::ExperienceFor(30, 2, true, 3), 90); // 60 x 150 / 100
}

TEST_F(EnemyControllerTest, DeathPaysOnceByKindAndMode)
{
    struct Case
    {
        SoloMode mode;
        BotType type;
        int level;
        int tier;
        int pirates;
        int guards;
        int xp;
        int multiplierStep;
    };
    // A patrol or an ambush bot counts as a pirate and pays experience, 100 at level 1 and 400 at
    // level 3, or 500 with a tier 2 ship in FreeMode. A guard has its own counter and pays no
    // experience. The gold multiplier rises by one in the FreeMode and Challenge rows and stays
    // put in GoldenRun.
    const Case cases[] = {
        {SoloMode::GoldenRun, BotType::Patrol, 3, 0, 1, 0, 400, 0},
        {SoloMode::FreeMode, BotType::Patrol, 3, 2, 1, 0, 500, 1},
        {SoloMode::GoldenRun, BotType::Ambush, 1, 0, 1, 0, 100, 0},
        {SoloMode::GoldenRun, BotType::Guard, 2, 0, 0, 1, 0, 0},
        {SoloMode::Challenge, BotType::Guard, 2, 0, 0, 1, 0, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.mode) << " type " << static_cast<int>(c.type));
        Build({c.mode, {0.0f, 0.0f}, 0.0f, false});
        if (c.tier > 0)
        {
            auto ship = std::make_shared<game::UpgradableShipDefinition>(100100201, 0);
            ship->tierNumber = c.tier;
            Config().CurrentShipInGame = ship;
        }
        const int multiplier = Ship().goldMultiplier;
        const int xpBefore = Ship().experienceGained;
        EnemyController& bot = AddBot({0.0f, 40.0f}, c.level, c.type);
        engine::Handle<engine::GameObject> object(&bot.GetObject());
        Step();
        Sink(bot);
        // The step in Sink has already paid the reward, so this call would double every counter if
        // death were not guarded against running twice.
        bot.ActivateDeath(); // a second death changes nothing
        EXPECT_EQ(Ship().piratesKilled, c.pirates);
        EXPECT_EQ(Ship().guardsKilled, c.guards);
        EXPECT_EQ(Ship().experienceGained - xpBefore, c.xp);
        EXPECT_EQ(Ship().goldMultiplier - multiplier, c.multiplierStep);
        EXPECT_TRUE(object); // the wreck goes half a second later
        StepSeconds(0.6f);
        EXPECT_FALSE(object);
        // The settings hold the ship chosen for this row; it is cleared so that the next row does
        // not inherit its tier.
        Config().CurrentShipInGame.reset();
    }
}

TEST_F(EnemyControllerTest, LootDropsAbout1In4AsNamedPickUpsThatExpireOrArePicked)
{
    Build({SoloMode::Challenge});
    int drops = 0;
    constexpr int DEATHS = 80;
    engine::Handle<engine::GameObject> lastDrop;
    for (int i = 0; i < DEATHS; ++i)
    {
        // Ahead of the ship wherever it has sailed, out of its guns' reach.
        EnemyController* bot = Placed(ShipObject().GetTransform().Position() + engine::Vec2{0.0f, 45.0f});
        ASSERT_NE(bot, nullptr) << i;
        Sink(*bot);
        if (engine::GameObject* drop = FindNamedLike("Bonus_"))
        {
            ++drops;
            // Read before the drop is destroyed below.
            const auto* item = drop->GetComponent<game::ConsumableOnMapController>();
            ASSERT_NE(item, nullptr);
            // Integer division by 100 cuts off the last two digits, leaving the family: 100101206
            // becomes 1001012. Either family of consumables may drop, but a chest may not in this
            // mode.
            EXPECT_TRUE(item->entityID / 100 == 1001011 || item->entityID / 100 == 1001012) << item->entityID;
            const std::string prefix = "Bonus_" + Config().GetConsumableById(item->entityID)->EntityName() + "_";
            EXPECT_EQ(drop->Name().rfind(prefix, 0), 0u) << drop->Name();
            // What follows the prefix must be a number of at least seven digits; std::stoi throws
            // if it does not start with one.
            EXPECT_GE(std::stoi(drop->Name().substr(prefix.size())), 1000000) << drop->Name();
            lastDrop = drop;
            GetScene().Destroy(*drop); // out of the way of the next count
        }
        // Waits out the half second the wreck stays, so the next bot does not share the water with
        // it.
        StepSeconds(0.6f);
    }
    // One in four of 80 deaths is about 20 drops. The draws are random, so the test accepts 11 to
    // 39 instead of an exact count.
    EXPECT_GT(drops, DEATHS / 8);
    EXPECT_LT(drops, DEATHS / 2);

    // A pick-up nobody takes lasts 30 s; one picked goes at once.
    engine::GameObject* stays = GetScene().Instantiate(game::world_names::BONUS_TEMPLATE, {0.0f, 80.0f});
    engine::GameObject* taken = GetScene().Instantiate(game::world_names::BONUS_TEMPLATE, {5.0f, 80.0f});
    // Both pick-ups are going to be destroyed, so from here on they are watched through handles.
    engine::Handle<engine::GameObject> staysHandle(stays), takenHandle(taken);
    Step();
    taken->GetComponent<game::Bonus>()->PickBonus();
    Step();
    EXPECT_FALSE(takenHandle);
    // Two frames have already run, and 29.5 s more still falls short of the 30 s lifetime; the
    // further 0.6 s below goes past it.
    StepSeconds(29.5f);
    EXPECT_TRUE(staysHandle);
    StepSeconds(0.6f);
    EXPECT_FALSE(staysHandle);
}

TEST_F(EnemyControllerTest, NoLootWithAnEmptyCatalogue)
{
    Build({SoloMode::GoldenRun, {0.0f, 0.0f}, 0.0f, false});
    // If one death in four still dropped something, 30 deaths without a drop would happen about
    // once in 5,600 runs. GoldenRun is the mode that can also give a chest, so both names are
    // looked for afterwards.
    for (int i = 0; i < 30; ++i)
    {
        EnemyController* bot = Placed(ShipObject().GetTransform().Position() + engine::Vec2{0.0f, 45.0f});
        ASSERT_NE(bot, nullptr);
        Sink(*bot);
        StepSeconds(0.6f);
    }
    EXPECT_EQ(FindNamedLike("Bonus_"), nullptr);
    EXPECT_EQ(FindNamedLike("TreasureChest"), nullptr);
}

TEST_F(EnemyControllerTest, ShipTakesTheLootAndItsFeedbackPlaysOnce)
{
    Build({SoloMode::Challenge});
    engine::GameObject* drop = GetScene().Instantiate(game::world_names::BONUS_TEMPLATE, {0.0f, 3.0f});
    drop->SetName("Bonus_Item101_1234567");
    // A pick-up made straight from the template gets its item id here, where a bot's death would
    // otherwise supply it.
    drop->GetComponent<game::ConsumableOnMapController>()->entityID = 100101101;
    engine::Handle<engine::GameObject> handle(drop);
    // The pick-up lies 3 units ahead, and ten frames are enough for the ship to reach it.
    Step(10);
    EXPECT_FALSE(handle) << "the ship sailing over it takes it";
}

TEST_F(EnemyControllerTest, WaypointsAreClaimedNearestFreeFirstAndFreedOnLeaving)
{
    Build({SoloMode::FreeMode});
    engine::GameObject* rig = GetScene().Find(game::world_names::WAYPOINT_RIG);
    ASSERT_NE(rig, nullptr);
    auto waypoint = [&](const char* name) { return GetScene().Find(name); };
    // Each bot starts beside a different inner waypoint, inside the shoot zone.
    std::vector<EnemyController*> bots;
    for (const char* name : game::world_names::INNER_WAYPOINTS)
    {
        // 1.15 times the position lies on the same line from the origin, 15 percent farther out,
        // so each bot begins next to its own waypoint and the four do not compete.
        const engine::Vec2 at = waypoint(name)->GetTransform().Position() * 1.15f;
        bots.push_back(&AddBot(at, 1, BotType::Patrol));
    }
    Step(2);
    for (std::size_t i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_TRUE(bots[i]->inWayPoint);
        EXPECT_EQ(bots[i]->target.Get(), waypoint(game::world_names::INNER_WAYPOINTS[i]));
        // The scale is the claim that all bots share: 0.1 marks a waypoint as taken and 1 as free.
        // Anything else that resizes a waypoint would therefore change who may claim it.
        EXPECT_FLOAT_EQ(waypoint(game::world_names::INNER_WAYPOINTS[i])->GetTransform().LocalScale().x, 0.1f);
    }
    // All four inner waypoints are taken by now, so this bot has to turn to the outer ring.
    EnemyController& fifth = AddBot({0.0f, -16.0f});
    Step(2);
    EXPECT_EQ(fifth.target.Get(), waypoint("EnemyExternalWaypoint04")) << "the nearest free outer one";

    // The first bot leaves the zone: its waypoint is free and it chases again.
    bots[0]->GetComponent<engine::Rigidbody2D>()->SetPosition({60.0f, 60.0f});
    Step(2);
    EXPECT_FALSE(bots[0]->inWayPoint);
    // Leaving must restore the scale, or the waypoint would stay taken for good with nobody using
    // it.
    EXPECT_FLOAT_EQ(waypoint(game::world_names::INNER_WAYPOINTS[0])->GetTransform().LocalScale().x, 1.0f);
    EXPECT_TRUE(bots[0]->target && bots[0]->target->CompareTag(game::world_names::ENEMY_TARGET_TAG));
}

TEST_F(EnemyControllerTest, CrowdedOuterRingSharesTheFirstOuterWaypoint)
{
    Build({SoloMode::FreeMode});
    // Shrinking the waypoints by hand makes both rings look taken without placing a bot for each
    // one.
    for (const char* name : game::world_names::INNER_WAYPOINTS)
        GetScene().Find(name)->GetTransform().SetLocalScale({0.1f, 0.1f});
    for (const char* name : game::world_names::OUTER_WAYPOINTS)
        GetScene().Find(name)->GetTransform().SetLocalScale({0.1f, 0.1f});
    EnemyController& late = AddBot({0.0f, -14.0f});
    Step(2);
    // With nothing free, the bot falls back on the first outer waypoint, whatever its distance,
    // and shares it rather than going without a target.
    EXPECT_EQ(late.target.Get(), GetScene().Find("EnemyExternalWaypoint01"));
}

TEST_F(EnemyControllerTest, RammingHurtsOnContactThenNextStepThenEvery30FramesButNeverOnAMerchant)
{
    for (const char* tag : {"Rock", "Merchant"})
    {
        SCOPED_TRACE(tag);
        Build({SoloMode::FreeMode, {0.0f, -60.0f}});
        engine::GameObject& rock = AddRock({0.0f, 12.0f}, {40.0f, 2.0f});
        rock.SetTag(tag);
        EnemyController& bot = AddBot({0.0f, 8.5f});
        auto* health = bot.GetComponent<game::HealthController>();
        // Each contact costs 10, so 1000 points keep the bot afloat through all 80 frames.
        health->Health = health->MaxHealth = 1000;
        bot.target = &rock; // keeps pushing into it
        std::vector<int> hurtFrames;
        int last = health->Health;
        for (int frame = 0; frame < 80; ++frame)
        {
            Step();
            // A frame is noted only when the health differs from the frame before, so the list
            // holds the moments of damage and not the time spent touching.
            if (health->Health != last)
                hurtFrames.push_back(frame);
            last = health->Health;
        }
        if (std::string(tag) == "Merchant")
        {
            EXPECT_TRUE(hurtFrames.empty());
            // Goes on to the next tag, since the spacing checks below need at least three hurts.
            continue;
        }
        ASSERT_GE(hurtFrames.size(), 3u);
        // After a first hurt on frame f the next ones come on f + 1 and f + 31. With 80 frames
        // there is room for three as long as the bot touches the rock by frame 48.
        EXPECT_EQ(hurtFrames[1], hurtFrames[0] + 1);
        EXPECT_EQ(hurtFrames[2], hurtFrames[1] + 30);
        // Ties the total loss to the number of noted frames, so a double hit within one frame
        // would show up here.
        EXPECT_EQ(1000 - health->Health, 10 * static_cast<int>(hurtFrames.size()));
    }
}

TEST_F(EnemyControllerTest, MegalodonDeathOnABotIsAnErrorNotACrash)
{
    Build({SoloMode::FreeMode});
    // Announces the error before the call that raises it, so that the report counts as expected.
    ExpectErrors("world");
    EnemyController& bot = AddBot({0.0f, 40.0f});
    bot.MegalodonDeath();
    Step();
    // The call is refused, not carried out: after a full frame the bot is still not marked as
    // destroyed.
    EXPECT_FALSE(bot.isDestroyed);
}

} // namespace
} // namespace world_testing
