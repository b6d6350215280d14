/*
 * Checks how pick-ups on the sea are taken, expire and are raised by a wind zone. Tests place a
 * Treasure under a chosen name, move the ship by setting its position and let time pass, then read
 * the tracker's gold or the ship's boost state. Apart from the wind zone, which is set up through
 * its own fields, the name alone tells one kind of pick-up from another.
 */
#include "solo/Treasure.h"

#include "engine/services/Resources.h"
#include "engine/ui/Text.h"
#include "tests/solo/GoldRunFixture.h"

#include <gtest/gtest.h>

namespace goldrun_test
{
namespace
{
// Clones take the last part of this path as their name, so Raised has to look for
// "SpeedBoost(Clone)" and must change if the path does.
constexpr const char* RAISED_TEMPLATE = "Test/SpeedBoost";

class TreasureTest : public GoldRunFixture
{
protected:
    void SetUp() override
    {
        GoldRunFixture::SetUp();
        Game().GetResources().RegisterTemplate(RAISED_TEMPLATE,
                                               [](engine::GameObject& root) { root.AddComponent<game::Treasure>(); });
        StartRun();
    }

    game::Treasure& Place(const char* name, engine::Vec2 at)
    {
        engine::GameObject& o = GetScene().CreateObject(name);
        // The position is set before the component is added, so the Treasure starts out where it
        // will lie.
        o.GetTransform().SetPosition(at);
        return o.AddComponent<game::Treasure>();
    }

    void MoveShip(engine::Vec2 at) { ShipObject().GetTransform().SetPosition(at); }
    std::size_t Raised() { return GetScene().FindAllNamed("SpeedBoost(Clone)").size(); }
};

TEST_F(TreasureTest, GoldIsTakenOnlyAtAOnceASecondCheckWithinFourUnits)
{
    Place("GoldBoost", {100.0f, 100.0f});
    Step(); // the first check runs at once, with the ship far away
    StepSeconds(0.3f);
    // The checks fall at about 0 and 1 second. The ship is one unit away from 0.3 to 0.6 seconds
    // and gone before the next check, so nothing is taken.
    MoveShip({101.0f, 100.0f}); // passes over it between two checks
    StepSeconds(0.3f);
    MoveShip({-30.0f, 0.0f});
    StepSeconds(0.5f);
    EXPECT_EQ(Tracker().gold, 0);
    ASSERT_NE(GetScene().Find("GoldBoost"), nullptr);

    engine::GameObject* gain = GetScene().Find("GoldPlus");
    ASSERT_NE(gain, nullptr);
    EXPECT_FALSE(gain->GetComponent<engine::Text>()->IsEnabled());

    MoveShip({103.5f, 100.0f});
    // Slightly more than one interval, so a check is sure to fall while the ship lies 3.5 units
    // away.
    StepSeconds(1.1f);
    EXPECT_EQ(Tracker().gold, 500);
    EXPECT_EQ(GetScene().Find("GoldBoost"), nullptr);
    // The gain shows for a moment, then goes away.
    EXPECT_TRUE(gain->GetComponent<engine::Text>()->IsEnabled());
    EXPECT_EQ(gain->GetComponent<engine::Text>()->text, "+500");
    StepSeconds(2.0f);
    EXPECT_FALSE(gain->GetComponent<engine::Text>()->IsEnabled());
}

TEST_F(TreasureTest, ASecondSpeedBoostAddsTimeButNotSpeed)
{
    MoveShip({50.0f, 50.0f});
    Place("SpeedBoost", {51.0f, 50.0f});
    Place("SpeedBoost2", {52.0f, 50.0f}); // a second one right behind
    Step();
    Step();
    // Both boosts are in reach, at one and two units. Speed goes from 10 to 13 once, while the
    // durations add up to 4 + 4 = 8.
    EXPECT_FLOAT_EQ(Ship().speed_, 13.0f) << "one raise of 3";
    EXPECT_FLOAT_EQ(Ship().durationSpeed_, 8.0f) << "4 s per pick-up";
    EXPECT_TRUE(Ship().bonusWindOn_);
}

TEST_F(TreasureTest, PickUpsDriftAwayAfterThirtySeconds)
{
    Place("GoldBoost", {200.0f, 0.0f});
    StepSeconds(29.5f);
    EXPECT_NE(GetScene().Find("GoldBoost"), nullptr);
    StepSeconds(1.0f);
    EXPECT_EQ(GetScene().Find("GoldBoost"), nullptr);
}

TEST_F(TreasureTest, AWindZoneRaisesAtMostOneSpeedPickUp)
{
    game::Treasure& zone = Place("WindZone", {-80.0f, 80.0f});
    zone.windZone = true;
    zone.speedBoost = RAISED_TEMPLATE;
    // Sail in and out until the one-in-two roll raises a pick-up.
    for (int pass = 0; pass < 40 && Raised() == 0; ++pass)
    {
        // Ten units from the zone's centre counts as inside, and the second position is well
        // outside. Each stay lasts 1.1 seconds, so a once-a-second check sees it.
        MoveShip({-70.0f, 80.0f});
        StepSeconds(1.1f);
        MoveShip({-30.0f, 0.0f});
        StepSeconds(1.1f);
    }
    ASSERT_EQ(Raised(), 1u);
    EXPECT_TRUE(Ship().bonusWindSpawn_);
    // Ten passes take 22 seconds, less than a pick-up's 30 seconds of life, so the first one is
    // still there. The ten seconds that follow carry it past its end, which also clears the ship's
    // flag.
    for (int pass = 0; pass < 10; ++pass)
    {
        MoveShip({-70.0f, 80.0f});
        StepSeconds(1.1f);
        MoveShip({-30.0f, 0.0f});
        StepSeconds(1.1f);
    }
    EXPECT_EQ(Raised(), 1u) << "no second pick-up while one lies on the sea";
    StepSeconds(10.0f);
    EXPECT_EQ(Raised(), 0u);
    EXPECT_FALSE(Ship().bonusWindSpawn_);
}

} // namespace
} // namespace goldrun_test
