#include "solo/InteractiveTutorial.h"

#include "engine/render/ShapeRenderer.h"
#include "engine/ui/Slider.h"
#include "tests/solo/GoldRunFixture.h"

#include <gtest/gtest.h>

namespace goldrun_test
{
namespace
{
constexpr const char* CONTINUE = "TutorialPanel/ContinueTutoButton";

class InteractiveTutorialTest : public GoldRunFixture
{
protected:
    void SetUp() override
    {
        GoldRunFixture::SetUp();
        StartRun(false);
    }

    std::string Line() { return Tutorial().charaText->text; }
    std::string Text(const char* key) { return game::goldrun::Tr(GetScene(), key); }
    bool Paused() { return TimeScale() == 0.0f && IsActive("TutorialPanel"); }
    void Continue(int times = 1)
    {
        for (int i = 0; i < times; ++i)
            Press(CONTINUE);
    }
    engine::Slider* PictureSlider(int picture)
    {
        return Tutorial().mobileTutoButtons[static_cast<std::size_t>(picture)]->GetComponentInChildren<engine::Slider>(
            true);
    }
};

TEST_F(InteractiveTutorialTest, PicturesAnimateWhileTheGameIsFrozen)
{
    ASSERT_TRUE(Paused());
    EXPECT_EQ(Line(), Text("Tuto1.Dialogue1"));
    Continue(3); // the broadside lesson starts its cannon loop
    ASSERT_TRUE(Paused());
    engine::Slider* charge = PictureSlider(1);
    ASSERT_NE(charge, nullptr);
    const float before = charge->Value();
    Step(10);
    EXPECT_NEAR(charge->Value() - before, 0.2f, 1e-4f) << "0.02 a frame with the time scale at 0";
    Step(45); // at the top the fire pictures show for a real second
    EXPECT_FLOAT_EQ(charge->Value(), 1.0f);
    EXPECT_TRUE(Tutorial().mobileTutoButtons[2]->ActiveSelf());
    Step(70); // then the loop starts again
    EXPECT_LT(charge->Value(), 0.5f);
    EXPECT_FALSE(Tutorial().mobileTutoButtons[2]->ActiveSelf());
    EXPECT_EQ(TimeScale(), 0.0f);
}

TEST_F(InteractiveTutorialTest, TheSixLessonsFollowThePlayerAndEndWithTheFlagSaved)
{
    // 1. Controls: ten presses, then the game runs.
    Continue(9);
    EXPECT_EQ(Line(), Text("Tuto1.Scallywag9"));
    Continue();
    EXPECT_FALSE(Paused());
    EXPECT_EQ(TimeScale(), 1.0f);
    Continue(); // presses with no lesson running do nothing
    EXPECT_EQ(TimeScale(), 1.0f);

    // 2. The first merchant.
    Spawner().number = 1;
    Step();
    ASSERT_TRUE(Paused());
    EXPECT_EQ(Line(), Text("Tuto2.Text1"));
    EXPECT_EQ(Spawner().number, 2);
    Continue(2);
    EXPECT_FALSE(Paused());
    EXPECT_EQ(Spawner().number, 1);
    EXPECT_TRUE(Tutorial().merchantDone);

    // 3. In range.
    Pointer().range = 1;
    Step();
    ASSERT_TRUE(Paused());
    EXPECT_EQ(Line(), Text("Tuto3.Text"));
    EXPECT_EQ(Pointer().range, 2);
    Continue();
    EXPECT_FALSE(Paused());

    // 4. Two kills without a pillage: two dialogues, 3 s after each, the second locks the guns.
    Ship().merchantsKilled_ = 1;
    StepSeconds(2.5f);
    EXPECT_FALSE(Paused());
    StepSeconds(1.0f);
    ASSERT_TRUE(Paused());
    EXPECT_EQ(Line(), Text("GoldenRun.MerchantKilled"));
    Continue();
    EXPECT_FLOAT_EQ(Spawner().between, 15.0f);
    Tutorial().merchantKillDone = false; // the spawner sends the next merchant
    Ship().merchantsKilled_ = 2;
    StepSeconds(3.5f);
    ASSERT_TRUE(Paused());
    EXPECT_EQ(Line(), Text("GoldenRun.MerchantKilled2"));
    Continue();
    EXPECT_TRUE(Ship().actionBlocked_);
    EXPECT_FALSE(Interactable("LeftFire"));
    Tutorial().merchantKillDone = false;
    Ship().merchantsKilled_ = 3;
    StepSeconds(4.0f);
    EXPECT_FALSE(Paused()) << "two kill dialogues at most";
    EXPECT_EQ(Ship().merchantsKilled_, 3) << "the run's kill count is the player's own";

    // 5. The pillage unlocks the guns at once and starts its lesson 3 s later.
    Ship().merchantsPillaged_ = 1;
    Step();
    EXPECT_FALSE(Ship().actionBlocked_);
    EXPECT_TRUE(Interactable("LeftFire"));
    StepSeconds(3.5f);
    ASSERT_TRUE(Paused());
    EXPECT_EQ(Line(), Text("Tuto4.Text1"));
    Continue(3);
    EXPECT_FALSE(Paused());
    EXPECT_TRUE(Tutorial().pillageDone);
    EXPECT_TRUE(Spawner().locked);
    EXPECT_EQ(Ship().merchantsPillaged_, 1) << "the run's pillage count is the player's own";
    auto* arrow = Object("goldPointer")->GetComponent<engine::ShapeRenderer>();
    EXPECT_FLOAT_EQ(arrow->color.a, 1.0f) << "the arrow to the lair shows";

    // 6. The lair: reached with an empty hold, the lesson waits for gold.
    Ship().target = LAIR;
    ASSERT_TRUE(StepUntil([this] { return Ship().firstTimeBase_ == 1; }, 900));
    StepSeconds(1.0f);
    EXPECT_FALSE(Paused());
    Tracker().SetGold(50);
    Step();
    ASSERT_TRUE(Paused());
    EXPECT_EQ(Line(), Text("Tuto5.Text1"));
    Continue(4);
    EXPECT_FALSE(Paused());
    EXPECT_FALSE(Spawner().locked);
    EXPECT_FLOAT_EQ(Spawner().between, 10.0f);
    Step();
    EXPECT_TRUE(game::GameConfigurationManager::Of(Game()).data_TutoComplete);
    game::SaveDataManager fromDisk(Game());
    EXPECT_TRUE(fromDisk.LoadDatas().data_TutoComplete) << "written to the save file";

    // A new run shows no tutorial.
    ASSERT_TRUE(Game().Scenes().LoadNow("GoldenRun"));
    Step(2);
    EXPECT_FALSE(IsActive("TutorialPanel"));
    EXPECT_EQ(TimeScale(), 1.0f);
}

TEST_F(InteractiveTutorialTest, TheTutorialLairBeforeThePillageLessonStartsNothing)
{
    Continue(10);
    Ship().target = LAIR;
    Tracker().SetGold(100);
    StepSeconds(6.0f);
    EXPECT_EQ(Ship().firstTimeBase_, 0);
    EXPECT_FALSE(IsActive("TutorialPanel"));
}

} // namespace
} // namespace goldrun_test
