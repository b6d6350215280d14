// A scripted gold run against the bots: the spawner launches them, they chase and fire, the ship's
// broadsides sink them, the kills pay their experience, and the loot they drop is picked up.
#include "core/HealthController.h"
#include "core/UpgradableShipDefinition.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Rigidbody2D.h"
#include "solo/CannonBulletMove.h"
#include "solo/GoldTracker.h"
#include "solo/PlayerController.h"
#include "tests/world/WorldRunFixture.h"
#include "world/EnemyController.h"
#include "world/WorldNames.h"

#include <gtest/gtest.h>

namespace world_testing
{
namespace
{
namespace names = game::world_names;

// Plays a whole fight in the gold run scene with the ship moored at one point. Each frame the
// script picks the nearest live bot, fires if it lies abeam, advances the game and compares the
// ship's counters with those read just before. Health and armor are refilled after the step, so a
// drop within a frame marks a hit. A kill sends the ship to the drop and back, and the run ends
// with the first loot taken or when the frame budget is spent.
class GoldRunBots : public WorldRunFixture
{
protected:
    game::EnemyController* NearestBot()
    {
        game::EnemyController* best = nullptr;
        float bestDistance = 1e9f;
        for (engine::GameObject* o : GetScene().FindAllWithTag(names::ENEMY_TAG))
            if (auto* bot = o->GetComponent<game::EnemyController>(); bot && !bot->isDestroyed)
            {
                const float d = engine::Vec2::Distance(o->GetTransform().Position(), Position());
                if (d < bestDistance)
                {
                    bestDistance = d;
                    best = bot;
                }
            }
        return best;
    }
    engine::Vec2 Position() { return ShipObject().GetTransform().Position(); }
    // The captain's rule: a bot abeam within reach gets that side's broadside.
    void Broadside()
    {
        game::EnemyController* bot = NearestBot();
        if (!bot)
            return;
        const engine::Vec2 to = bot->GetTransform().Position() - Position();
        const engine::Vec2 up = ShipObject().GetTransform().Up();
        // Up is the bow, so a small dot product means the target is abeam. The limit of 0.45 lets
        // through bearings from about 63 to 117 degrees off the bow; a bot dead ahead gives 1 and
        // is left alone.
        if (to.Length() > 18.0f || std::abs(engine::Vec2::Dot(up, to.Normalized())) > 0.45f)
            return;
        // The cross product is positive for a target to the left of the bow: with up at (0, 1) and
        // the bot at (-10, 0) it is 0 * 0 - 1 * -10 = 10, so the port guns fire.
        const bool port = engine::Vec2::Cross(up, to) > 0.0f;
        if (port)
        {
            Ship().FireOneButtonDown();
            Ship().FireOneButtonUp();
        }
        else
        {
            Ship().FireTwoButtonDown();
            Ship().FireTwoButtonUp();
        }
    }
    engine::GameObject* Loot()
    {
        // Looks at root objects only and returns the first match, not the nearest. The rfind from
        // position 0 is a starts-with test, and objects already marked destroyed are passed over.
        for (engine::GameObject* root : GetScene().Roots())
            if (!root->IsDestroyed() && (root->Name().rfind("Bonus_", 0) == 0 ||
                                         root->Name().find("TreasureChest(Clone)") != std::string::npos))
                return root;
        return nullptr;
    }
};

TEST_F(GoldRunBots, PatrolsLaunchChaseFireSinkAndDropLootThatTheShipTakes)
{
    Load("GoldenRun");
    const engine::Vec2 station{-10.0f, -50.0f};
    HoldShip(station, 1.0f);
    // The convoys stay in port: this run is about the patrols.
    GetScene().Find(names::MERCHANT_SPAWNER_HANDLER)->SetActive(false);
    // Kept afloat so the script runs as long as it needs; the hits it takes are counted.
    int hitsTaken = 0;
    int kills = 0;
    int lootTaken = 0;
    int goldFromChests = 0;
    bool launchedFiftyOut = false;
    bool cameClose = false;
    int frames = 0;
    while (lootTaken == 0 && frames < 60 * 1200)
    {
        const int before = ShipHealth().Health + ShipHealth().Armor;
        game::EnemyController* bot = NearestBot();
        if (bot)
        {
            const float d = engine::Vec2::Distance(bot->GetTransform().Position(), Position());
            // Both flags latch. As d belongs to the nearest bot, a value over 45 means that no
            // live bot was closer in that frame.
            launchedFiftyOut = launchedFiftyOut || d > 45.0f;
            cameClose = cameClose || d < 20.0f;
        }
        Broadside();
        MoveShip(station);
        const int piratesBefore = Ship().piratesKilled;
        Step();
        ++frames;
        if (ShipHealth().Health + ShipHealth().Armor < before)
            ++hitsTaken;
        ShipHealth().Health = ShipHealth().MaxHealth;
        ShipHealth().Armor = ShipHealth().MaxArmor;
        if (Ship().piratesKilled > piratesBefore)
        {
            ++kills;
            EXPECT_EQ(Ship().experienceGained, 100 * kills) << "level-1 bots at multiplier 1";
            EXPECT_EQ(Ship().goldMultiplier, 1) << "no multiplier step in the gold run";
            Step(2);
            if (engine::GameObject* loot = Loot())
            {
                const bool chest = loot->Name().find("TreasureChest") != std::string::npos;
                const int gold = Tracker().gold;
                // The pick-up destroys the loot, so its name and position are read first and the
                // raw pointer is not used again. The handle turning false ends the chase, which
                // lasts at most 120 steps, or two seconds.
                engine::Handle<engine::GameObject> handle(loot);
                const engine::Vec2 at = loot->GetTransform().Position();
                for (int i = 0; i < 120 && handle; ++i)
                {
                    MoveShip(at);
                    Step();
                    ShipHealth().Health = ShipHealth().MaxHealth;
                }
                EXPECT_FALSE(handle) << "the ship takes what it sails over";
                if (!handle)
                    ++lootTaken;
                if (chest)
                    goldFromChests += Tracker().gold - gold;
                HoldShip(station, 0.1f);
            }
        }
    }
    EXPECT_TRUE(launchedFiftyOut);
    EXPECT_TRUE(cameClose);
    EXPECT_GT(hitsTaken, 0) << "the bots fire back";
    EXPECT_GE(kills, 1);
    EXPECT_EQ(lootTaken, 1) << kills << " kills in " << frames / 60 << " s";
    // A Bonus_ drop leaves the sum at 0, which passes as well.
    EXPECT_EQ(goldFromChests % 250, 0) << "a chest pays 250 times the multiplier";
    EXPECT_EQ(Ship().guardsKilled, 0);
}

} // namespace
} // namespace world_testing
