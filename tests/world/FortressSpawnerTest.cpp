/*
 * Checks when forts and strongholds rise as the gold multiplier grows, which positions they take,
 * and when a stronghold near the ship stays hidden. The templates are registered with empty
 * builders, so a raised object is little more than a name and a place, and tests recognise it by
 * that name. A test first loads a mode, then calls Make() for a spawner with known positions, sets
 * the multiplier and steps the scene. Loading again gives a fresh scene, so references taken from
 * Make() or Ship() must not be carried across a Load.
 */
#include "world/FortressSpawner.h"

#include "core/GameSettings.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/services/Resources.h"
#include "solo/PlayerController.h"
#include "tests/world/ShoreTestKit.h"
#include "world/FortHealthController.h"

#include <gtest/gtest.h>

namespace shore_testing
{
namespace
{
// The last parts of these paths become the names of raised objects. They start with different
// letters, so counts by name cannot mix them up.
constexpr const char* FORT = "Test/Fort";
constexpr const char* KEEP = "Test/Keep";
constexpr const char* RISE = "Test/Rise";

// The gold run's own spawner replaced by one with counted positions and empty templates.
class FortressSpawnerTest : public ShoreFixture
{
protected:
    void SetUp() override
    {
        ShoreFixture::SetUp();
        for (const char* t : {FORT, KEEP, RISE})
            Game().GetResources().RegisterTemplate(t, [](engine::GameObject&) {});
    }
    game::FortressSpawner& Make(std::size_t perTier, std::vector<engine::Vec2> strongholds = {})
    {
        if (engine::GameObject* real = GetScene().Find("FortressSpawner"))
            GetScene().Destroy(*real);
        for (auto* bar : GetScene().FindObjectsOfType<game::FortHealthController>())
            GetScene().Destroy(bar->GetObject()); // the forts it raised at the first frame
        engine::GameObject& o = GetScene().CreateObject("TestSpawner");
        auto& s = o.AddComponent<game::FortressSpawner>();
        s.fortress = FORT;
        s.stronghold = KEEP;
        s.fortSpawn = RISE;
        // One counter runs through the four tiers and the strongholds, so names stay unique and no
        // two tier positions coincide. With 4 per tier, the first tier stands at x = 520, 540, 560
        // and 580, and the second starts at 600. A fort can therefore be traced to its position by
        // coordinates.
        int n = 0;
        for (auto* tier :
             {&s.fortressPositionsT1, &s.fortressPositionsT2, &s.fortressPositionsT3, &s.fortressPositionsT4})
            for (std::size_t i = 0; i < perTier; ++i)
            {
                engine::GameObject& p = GetScene().CreateObject("Pos" + std::to_string(++n));
                p.GetTransform().SetPosition({500.0f + 20.0f * n, 500.0f});
                tier->emplace_back(&p);
            }
        for (engine::Vec2 at : strongholds)
        {
            engine::GameObject& p = GetScene().CreateObject("KeepPos" + std::to_string(++n));
            p.GetTransform().SetPosition(at);
            s.strongholdPositions.emplace_back(&p);
        }
        return s;
    }
    // Raised objects are named after their template and a number.
    std::size_t Raised(const char* templatePath)
    {
        const std::string name = engine::Resources::LeafName(templatePath);
        std::size_t n = 0;
        for (engine::GameObject* o : AllObjects())
        {
            const std::string& got = o->Name();
            // Fort12 counts; a bare Fort or FortressSpawner does not, because at least one
            // character must follow the leaf name and the rest must be digits.
            if (got.size() > name.size() && got.rfind(name, 0) == 0 &&
                got.find_first_not_of("0123456789", name.size()) == std::string::npos)
                ++n;
        }
        return n;
    }
    // Walks the tree with its own stack, starting from a copy of the root list. A destroyed object
    // is dropped together with its children, so forts that Make() has just removed are not
    // counted.
    std::vector<engine::GameObject*> AllObjects()
    {
        std::vector<engine::GameObject*> out;
        std::vector<engine::GameObject*> open(GetScene().Roots().begin(), GetScene().Roots().end());
        while (!open.empty())
        {
            engine::GameObject* o = open.back();
            open.pop_back();
            if (o->IsDestroyed())
                continue;
            out.push_back(o);
            for (engine::GameObject* c : o->Children())
                open.push_back(c);
        }
        return out;
    }
};

TEST_F(FortressSpawnerTest, EachGroupRisesOnceWhenTheMultiplierPassesItsThreshold)
{
    struct Case
    {
        bool tutorialDone;
        int multiplier;
        bool t1, t2, t3, t4, keeps;
    };
    // With the tutorial done, 7 is enough for the four tiers and the strongholds. While it is
    // under way the thresholds lie higher: 9 raises nothing, 25 the first two tiers, and 100 the
    // four tiers but still no stronghold.
    const Case cases[] = {
        {true, 1, true, false, false, false, false},  {true, 3, true, true, false, false, false},
        {true, 7, true, true, true, true, true},      {false, 9, false, false, false, false, false},
        {false, 25, true, true, false, false, false}, {false, 100, true, true, true, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.multiplier) + (c.tutorialDone ? " done" : " under way"));
        Load("GoldenRun");
        SetTutorialDone(c.tutorialDone);
        game::FortressSpawner& s = Make(3, {{900.0f, 900.0f}, {950.0f, 900.0f}, {990.0f, 900.0f}});
        Ship().goldMultiplier = c.multiplier; // one jump: every group passed rises in this frame
        Step(2);
        EXPECT_EQ(s.T1Triggered, c.t1);
        EXPECT_EQ(s.T2Triggered, c.t2);
        EXPECT_EQ(s.T3Triggered, c.t3);
        EXPECT_EQ(s.T4Triggered, c.t4);
        EXPECT_EQ(s.strongholdTriggered, c.keeps);
        const std::size_t raised = Raised(FORT);
        Step(10);
        EXPECT_EQ(Raised(FORT), raised); // once per run
    }
}

TEST_F(FortressSpawnerTest, ATierUsesOneToAllButItsLastPositionAlwaysFromTheFirst)
{
    // The number of forts is drawn at random, so the rule is tried on twelve fresh scenes.
    for (int run = 0; run < 12; ++run)
    {
        Load("GoldenRun");
        game::FortressSpawner& s = Make(4);
        Ship().goldMultiplier = 1;
        Step(2);
        // The raised forts stand on the tier's first positions, never on its fourth.
        std::vector<engine::Vec2> used;
        for (engine::GameObject* o : AllObjects())
            if (o->Name().rfind("Fort", 0) == 0 && o->Name().find_first_not_of("0123456789", 4) == std::string::npos &&
                o->Name().size() > 4)
                used.push_back(o->GetTransform().Position());
        ASSERT_GE(used.size(), 1u);
        ASSERT_LE(used.size(), 3u);
        for (std::size_t i = 0; i < used.size(); ++i)
        {
            bool atFirst = false;
            // With k forts raised, each must stand on one of the first k positions. Two forts may
            // be at x = 520 and 540, but one at 560 would fail, as a position was passed over. The
            // walk order of the tree is not the position order, hence the search. The limit of 3
            // asserted above keeps j inside the tier's four positions.
            for (std::size_t j = 0; j < used.size(); ++j)
                atFirst = atFirst || used[i] == s.fortressPositionsT1[j]->GetTransform().Position();
            EXPECT_TRUE(atFirst);
        }
    }
}

TEST_F(FortressSpawnerTest, EmptyTiersRaiseNothingAndOutsideTheGoldRunNothingRises)
{
    Load("GoldenRun");
    game::FortressSpawner& s = Make(0);
    Ship().goldMultiplier = 50;
    Step(2);
    // The tier is marked as triggered even with no positions to draw from.
    EXPECT_TRUE(s.T4Triggered);
    EXPECT_EQ(Raised(FORT), 0u);

    Load("FreeMode");
    game::FortressSpawner& free = Make(3);
    Ship().goldMultiplier = 50;
    Step(2);
    EXPECT_FALSE(free.T1Triggered);
}

TEST_F(FortressSpawnerTest, AStrongholdWithin110OfTheShipHidesUntilTheShipSailsAway)
{
    // The two distances straddle the limit and show that exactly 110 still hides.
    for (float distance : {110.0f, 110.01f})
    {
        SCOPED_TRACE(distance);
        Load("GoldenRun");
        game::FortressSpawner& s = Make(2, {{0.0f, 0.0f}, {0.0f, 0.0f}}); // two positions: one keep, at the first
        Step();
        engine::GameObject& shipObject = ShipObject();
        game::PlayerController& player = Ship();
        shipObject.SetActive(false); // the ship holds still where it is
        const engine::Vec2 ship = shipObject.GetTransform().Position();
        s.strongholdPositions[0]->GetTransform().SetPosition(ship + engine::Vec2{distance, 0.0f});
        // Far outside the limit, so a keep raised here instead of at the first position would not
        // be hidden.
        s.strongholdPositions[1]->GetTransform().SetPosition(ship + engine::Vec2{0.0f, 500.0f});
        player.goldMultiplier = 7;
        Step();
        engine::GameObject* first = s.strongholdPositions[0].Get();
        ASSERT_TRUE(s.strongholdTriggered);
        EXPECT_EQ(Raised(KEEP), 1u);
        const bool hidden = distance <= 110.0f;
        // Hiding switches off the position object itself, while the keep raised there is still
        // found by name.
        EXPECT_EQ(first->ActiveSelf(), !hidden);
        EXPECT_EQ(s.hiddenStrongholds, hidden);
        if (!hidden)
            continue;
        StepSeconds(10.5f); // still close at the first re-test
        EXPECT_FALSE(first->ActiveSelf());
        // Moving the ship 30 away from the keep makes the distance 140, past the limit. The
        // position does not come back at once but at the next re-test, which the second wait of
        // 10.5 seconds covers.
        shipObject.GetTransform().SetPosition(ship - engine::Vec2{30.0f, 0.0f});
        StepSeconds(10.5f);
        EXPECT_TRUE(first->ActiveSelf());
        EXPECT_FALSE(s.hiddenStrongholds);
    }
}

} // namespace
} // namespace shore_testing
