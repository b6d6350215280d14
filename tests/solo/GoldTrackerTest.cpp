/*
 * Plays the banking of carried gold from the offer to the buried treasure. SetUp starts a run for
 * each test, which then gives the ship gold, answers the deposit offer or changes the ship's
 * state, and reads the result from the tracker, the ship, the scene objects and the saved record.
 * Game time decides most outcomes: the offer holds the time scale at 0 until a button answers it,
 * and from then on the burying and the closed lair are timed with StepSeconds.
 */
#include "solo/GoldTracker.h"

#include "engine/physics/CircleCollider2D.h"
#include "engine/ui/EventSystem.h"
#include "solo/MoneyDialogue.h"
#include "tests/solo/GoldRunFixture.h"

#include <gtest/gtest.h>

namespace goldrun_test
{
namespace
{

class GoldTrackerTest : public GoldRunFixture
{
protected:
    void SetUp() override
    {
        GoldRunFixture::SetUp();
        StartRun();
    }

    // Needs both checks because the lair closes in two ways: a refusal deactivates the whole
    // object, while a finished burying leaves only its collider disabled.
    bool LairArmed()
    {
        auto* collider = Object("PlayerLair")->GetComponent<engine::CircleCollider2D>();
        return IsActive("PlayerLair") && collider->IsEnabled();
    }

    // Works only while the offer is open. The first press settles the multiplier and swaps the
    // buttons; the gold moves to the lair on the second, which also starts the burying.
    void BankEverything()
    {
        Press("Money/DepositButton");
        Press("Money/DepositContinueButton");
    }
};

TEST_F(GoldTrackerTest, BankingFreezesTheOfferThenBanksAndBuriesForThirteenSeconds)
{
    Ship().goldMultiplier_ = 4;
    SailIntoLairWith(1200);
    EXPECT_EQ(TimeScale(), 0.0f);
    EXPECT_TRUE(Ship().atBase_);
    EXPECT_EQ(engine::EventSystem::Current(Game())->CurrentSelectedGameObject(), Object("Money/DepositButton"));

    // Nothing moves while the banker talks.
    const engine::Vec2 at = ShipObject().GetTransform().Position();
    // These frames run with the time scale at 0, so the ship must keep exactly the same position,
    // not just a close one.
    StepSeconds(5.0f);
    EXPECT_EQ(ShipObject().GetTransform().Position(), at);
    EXPECT_EQ(Tracker().goldLair, 0);

    Press("Money/DepositButton");
    EXPECT_EQ(Ship().goldMultiplier_, 1);
    EXPECT_EQ(Record().data_Multiplier, 4);
    EXPECT_TRUE(IsActive("Money/DepositContinueButton"));
    EXPECT_FALSE(IsActive("Money/DepositButton"));

    Press("Money/DepositContinueButton");
    EXPECT_EQ(TimeScale(), 1.0f);
    EXPECT_FALSE(IsActive("Money"));
    EXPECT_EQ(Tracker().goldLair, 1200) << "banked when the burying begins";
    EXPECT_EQ(Tracker().gold, 0);
    EXPECT_TRUE(Tracker().depositInProgress);
    EXPECT_EQ(Ship().speed_, 0.0f);
    EXPECT_FALSE(Interactable("StopButton"));

    // 12.5 s and then 1 s put the two checks at 12.5 and 13.5 s, on either side of the 13 s
    // burying.
    StepSeconds(12.5f);
    EXPECT_TRUE(Tracker().depositInProgress) << "still burying before 13 s";
    StepSeconds(1.0f);
    EXPECT_FALSE(Tracker().depositInProgress);
    EXPECT_TRUE(Tracker().depositDone);
    EXPECT_EQ(Ship().speed_, 10.0f);
    EXPECT_FALSE(Ship().atBase_);
    EXPECT_TRUE(Interactable("StopButton"));
    EXPECT_FALSE(Object("PlayerLair")->GetComponent<engine::CircleCollider2D>()->IsEnabled());

    // Now 24 s after the burying began, past 13 + 10 = 23 s.
    StepSeconds(10.5f);
    EXPECT_FALSE(Tracker().depositDone) << "the lair reopens 10 s after the burying";
    EXPECT_FALSE(LairArmed()) << "but it arms only once gold is carried again";
    Tracker().SetGold(10);
    Step();
    EXPECT_TRUE(LairArmed());
}

TEST_F(GoldTrackerTest, ContinuePressedTwiceBanksOnce)
{
    SailIntoLairWith(500);
    Press("Money/DepositButton");
    // Called directly because the panel closes on the first call. The 300 picked up between the
    // calls would show up in goldLair if the second one banked again.
    Tracker().ContinueDeposit();
    Tracker().SetGold(300); // picked up while burying
    Tracker().ContinueDeposit();
    EXPECT_EQ(Tracker().goldLair, 500);
    EXPECT_EQ(Tracker().gold, 300);
}

TEST_F(GoldTrackerTest, RefusingKeepsGoldAndMultiplierAndClosesTheLairForTenSeconds)
{
    Ship().goldMultiplier_ = 3;
    SailIntoLairWith(700);
    Press("Money/NoDepositButton");
    EXPECT_EQ(TimeScale(), 1.0f);
    EXPECT_EQ(Tracker().gold, 700);
    EXPECT_EQ(Ship().goldMultiplier_, 3);
    EXPECT_FALSE(IsActive("PlayerLair"));
    EXPECT_FALSE(Ship().atBase_);
    // Checks at 9.5 and 10.5 s bracket the ten seconds.
    StepSeconds(9.5f);
    EXPECT_FALSE(IsActive("PlayerLair"));
    StepSeconds(1.0f);
    EXPECT_TRUE(IsActive("PlayerLair"));
}

TEST_F(GoldTrackerTest, DeathDuringTheBuryingStopsItAndKeepsTheBankedGold)
{
    SailIntoLairWith(900);
    BankEverything();
    StepSeconds(4.0f);
    Health().Health = 0;
    Step();
    EXPECT_FALSE(Tracker().depositInProgress);
    EXPECT_EQ(Tracker().goldLair, 900);
    // 4 + 12 = 16 s since the burying began, so a burying that was still running would have ended
    // at 13 s.
    StepSeconds(12.0f);
    EXPECT_FALSE(Tracker().depositDone) << "a dead ship never ends the burying";
    EXPECT_EQ(Ship().speed_, 0.0f);
}

TEST_F(GoldTrackerTest, EveryDepositOfARunIsCounted)
{
    // The treasury is compared with its starting value, so gold already in the record does not
    // matter.
    const int treasuryBefore = Record().data_GoldInLair;
    SailIntoLairWith(1200);
    BankEverything();
    EXPECT_EQ(Record().data_GoldInSoloMod, 1200);
    EXPECT_EQ(Record().data_GoldInLair, treasuryBefore + 1200);

    StepSeconds(24.0f); // burying, then the lair reopens
    // Sails the ship out again, so that the second deposit begins with a fresh entry into the
    // lair.
    Ship().target = START;
    StepSeconds(5.0f);
    SailIntoLairWith(300);
    BankEverything();
    EXPECT_EQ(Record().data_GoldInSoloMod, 1500) << "the run's result holds both deposits";
    EXPECT_EQ(Record().data_GoldInLair, treasuryBefore + 1500);
    EXPECT_EQ(Record().data_BestGoldInOneRun, 1200);
    EXPECT_EQ(Tracker().goldLair, 1500);
}

TEST_F(GoldTrackerTest, MilestonesPayOncePerRun)
{
    struct Case
    {
        int multiplier;
        int paid;
    };
    // The rows share one run and their order matters: the first 5 pays 5000, the repeated 5 pays
    // nothing.
    const Case cases[] = {{4, 0}, {5, 5000}, {5, 0}, {10, 25000}, {15, 50000}, {20, 100000}, {20, 0}, {21, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.multiplier);
        // Payments pile up in the carried gold (5000, 30000, 80000, 180000), so each row checks
        // only the difference.
        const int before = Tracker().gold;
        Ship().goldMultiplier_ = c.multiplier;
        Step();
        EXPECT_EQ(Tracker().gold - before, c.paid);
    }
    // A deposit puts the multiplier back to 1; climbing to 5 again pays nothing more.
    SailIntoLairWith(Tracker().gold);
    BankEverything();
    Ship().goldMultiplier_ = 5;
    Step();
    EXPECT_EQ(Tracker().gold, 0);
}

// Going from 1 to 7 jumps over 5 without ever holding it, and neither 7 nor 8 makes up for the
// missed payment.
TEST_F(GoldTrackerTest, AMultiplierAlreadyPastAMilestoneNeverPaysIt)
{
    Ship().goldMultiplier_ = 7;
    StepSeconds(1.0f);
    Ship().goldMultiplier_ = 8;
    StepSeconds(1.0f);
    EXPECT_EQ(Tracker().gold, 0);
}

TEST_F(GoldTrackerTest, GuidesFollowTheGoldCarriedAndBanked)
{
    Step();
    EXPECT_FALSE(IsActive("InfoGoldDrop"));
    EXPECT_FALSE(IsActive("InfoShopDrop"));
    EXPECT_FALSE(Object("StoreZone")->GetComponent<engine::CircleCollider2D>()->IsEnabled());
    Tracker().SetGold(50);
    Step();
    EXPECT_TRUE(IsActive("InfoGoldDrop"));
    // Written directly, without a deposit, so the shop guide and the store's collider are seen to
    // follow the banked amount alone.
    Tracker().goldLair = 10;
    Step();
    EXPECT_TRUE(IsActive("InfoShopDrop"));
    EXPECT_TRUE(Object("StoreZone")->GetComponent<engine::CircleCollider2D>()->IsEnabled());
}

TEST_F(GoldTrackerTest, BankerLinesBelongTogetherAndTheMultiplierShowsItsColour)
{
    SailIntoLairWith(100);
    Step();
    auto* dialogue = Object("Money")->GetComponent<game::MoneyDialogue>();
    ASSERT_NE(dialogue, nullptr);
    const std::string shown = dialogue->charaText->text;
    // Any of the three sets may have been picked, so the banker's line tells which one, and both
    // answers must then come from the same index.
    int set = -1;
    for (int i = 0; i < 3; ++i)
        if (dialogue->BankerTexts[static_cast<std::size_t>(i)] == shown)
            set = i;
    ASSERT_GE(set, 0);
    EXPECT_EQ(dialogue->depositText->text, dialogue->DepositTexts[static_cast<std::size_t>(set)]);
    EXPECT_EQ(dialogue->noDepositText->text, dialogue->NoDepositTexts[static_cast<std::size_t>(set)]);
    EXPECT_FLOAT_EQ(dialogue->goldMultiplier->color.g, 0.1f) << "red at x1";
    Ship().goldMultiplier_ = 3;
    Step();
    EXPECT_FLOAT_EQ(dialogue->goldMultiplier->color.g, 0.67f);
}

} // namespace
} // namespace goldrun_test
