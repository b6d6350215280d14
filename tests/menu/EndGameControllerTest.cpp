// The end-of-match experience panel on a small stand-in of the online HUD's panel.
#include "menu/EndGameController.h"

#include "core/GameConfigurationManager.h"
#include "core/SaveData.h"
#include "core/SaveDataManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "tests/support/HeadlessFixture.h"

#include <gtest/gtest.h>

namespace
{

using game::EndGameController;

// Keeps a scope on the game open for the whole test and builds a panel whose level, experience and
// gains the test chooses.
class EndPanel : public testing_support::HeadlessFixture
{
protected:
    void SetUp() override
    {
        HeadlessFixture::SetUp();
        scope_ = std::make_unique<engine::GameInstance::Scope>(Game());
        ExpectErrors("save");
        game::SaveDataManager::Of(Game()).InitializeSaveDatas();
        (void)game::SaveDataManager::Of(Game()).LoadDatas();
    }
    // The scope ends last, so the base tear-down still runs inside it.
    void TearDown() override
    {
        HeadlessFixture::TearDown();
        scope_.reset();
    }
    game::SaveData& Record() { return game::SaveDataManager::Of(Game()).LoadDatas(); }

    // "EndGamePanel/EndXPPanel/Grid" with the bar, its labels, the effect and the lobby button.
    EndGameController& Build(int level, int onLevel, int gain)
    {
        engine::Scene& scene = GetScene();
        // The record holds total experience, so the level's threshold is added to the part already
        // earned on it. This is written before the panel exists, so that its first frame starts
        // from these numbers.
        Record().data_GlobalExperience =
            game::GameConfigurationManager::GetGlobalExperienceRequiredForReachLevel(level) + onLevel;
        // Returns the new object, so calls can be nested: the inner one makes the parent. A null
        // parent gives an object without one.
        auto make = [&](const char* name, engine::GameObject* parent) -> engine::GameObject&
        {
            engine::GameObject& o = scene.CreateObject(name, parent);
            o.AddComponent<engine::RectTransform>();
            return o;
        };
        engine::GameObject& panel = make("EndGamePanel", nullptr);
        engine::GameObject& grid = make("Grid", &make("EndXPPanel", &panel));
        engine::GameObject& xp = make("XP", &grid);
        engine::GameObject& bar = make("Slider", &xp);
        bar.AddComponent<engine::Slider>();
        bar.AddComponent<engine::Animator>();
        for (const char* label : {"PlayerExperience", "GainedExperience"})
            make(label, &bar).AddComponent<engine::Text>();
        engine::GameObject& levelBadge = make("LevelBackground", &bar);
        levelBadge.AddComponent<engine::Animator>();
        make("Text", &levelBadge).AddComponent<engine::Text>();
        make("FxMerge", &xp).AddComponent<engine::ParticleSystem>();
        make("LevelGained", &grid).AddComponent<engine::Text>();
        make("Text", &make("Gold", &grid)).AddComponent<engine::Text>();
        engine::GameObject& lobby = make("ToLobbyButton", &grid);
        lobby.AddComponent<engine::Image>();
        lobby.AddComponent<engine::Button>();
        make("Text", &lobby).AddComponent<engine::Text>();
        // Added once the whole tree stands. The gains are set before the first step, so no frame
        // runs without them.
        auto& end = panel.AddComponent<EndGameController>();
        end.SetExperienceGain(gain);
        end.SetGoldGain(1234);
        Step(); // the first frame
        return end;
    }
    // Shown means that the Button component is enabled, whether or not its object is active.
    bool LobbyButtonShown(EndGameController& end) { return end.button.Get()->IsEnabled(); }

private:
    std::unique_ptr<engine::GameInstance::Scope> scope_;
};

// Even without a gain the panel waits out the delay and runs one frame of fill, which goes
// straight to DONE and releases the lobby button.
TEST_F(EndPanel, NoGainEndsOnTheFirstFillFrame)
{
    EndGameController& end = Build(2, 100, 0);
    const int total = Record().data_GlobalExperience;
    EXPECT_FALSE(LobbyButtonShown(end));
    ASSERT_TRUE(end.Open());
    Step(EndGameController::OPEN_DELAY_FRAMES);
    EXPECT_EQ(end.Timer, 0);
    Step();
    EXPECT_EQ(end.Timer, EndGameController::DONE);
    EXPECT_TRUE(LobbyButtonShown(end));
    EXPECT_EQ(end.CurrentLevel(), 2);
    EXPECT_EQ(Record().data_GlobalExperience, total);
}

// Starts 100 short of the 7000 that level 2 needs. A gain of 600 passes the mark and leaves 6900 +
// 600 - 7000 = 500 on level 3.
TEST_F(EndPanel, PassingASpanRaisesTheLevelOnceAndTheBarRestartsFromTheOverflow)
{
    EndGameController& end = Build(2, 6900, 600);
    ASSERT_EQ(end.CurrentLevel(), 2);
    ASSERT_EQ(end.experienceRequiredForReachLevel, 7000);
    const int total = Record().data_GlobalExperience;
    end.Open();
    Step(EndGameController::OPEN_DELAY_FRAMES);
    // At an even pace over 180 frames, 600 comes to about 3.3 a frame, so the missing 100 is
    // reached after about 30 frames; 60 leaves room.
    EXPECT_TRUE(StepUntil([&] { return end.CurrentLevel() == 3; }, 60));
    EXPECT_EQ(end.experienceRequiredForReachLevel, 10500);
    EXPECT_LT(end.experienceOnCurrentLevel, 20) << "the overflow, counted once";
    EXPECT_TRUE(end.lvlUpParticle.Get()->ActiveSelf());
    ASSERT_TRUE(StepUntil([&] { return end.Timer == EndGameController::DONE; }, 400));
    EXPECT_EQ(end.CurrentLevel(), 3);
    EXPECT_EQ(end.experienceOnCurrentLevel, 500);
    // Exactly the gain, so nothing is lost or doubled by handing it out in small portions or by
    // the level change.
    EXPECT_EQ(Record().data_GlobalExperience, total + 600);
    EXPECT_EQ(Record().data_PlayerLvl, 3);
}

// From the start of level 2, 40000 covers 7000 and 10500 and leaves 22500 for the levels after
// that. A gain of 7 is far less than one point a frame over 180 frames, yet the fill still has to
// finish with all 7 booked.
TEST_F(EndPanel, AGreatGainRaisesSeveralLevelsAndASmallOneStillEnds)
{
    struct Case
    {
        int gain;
        int levelsUp;
    };
    for (const Case& c : {Case{40000, 3}, Case{100, 0}, Case{7, 0}})
    {
        SCOPED_TRACE(c.gain);
        EndGameController& end = Build(2, 0, c.gain);
        const int total = Record().data_GlobalExperience;
        end.Open();
        Step(EndGameController::OPEN_DELAY_FRAMES);
        // Three seconds of fill at 60 frames a second, and a few frames to spare.
        ASSERT_TRUE(StepUntil([&] { return end.Timer == EndGameController::DONE; }, 190));
        EXPECT_EQ(end.CurrentLevel() - 2, c.levelsUp);
        EXPECT_EQ(Record().data_GlobalExperience, total + c.gain);
        // Removes the panel and steps once, so that the next case builds its tree without the old
        // one. Build also resets the experience, so every case starts at level 2.
        GetScene().Destroy(end.GetObject());
        Step();
    }
}

TEST_F(EndPanel, OpensOnlyWhenIdleAndAConfirmedUploadDoesNotCutTheFillShort)
{
    EndGameController& end = Build(2, 0, 3000);
    end.ResultsConfirmed(); // before the player opened it: it stays closed and can still open
    EXPECT_FALSE(end.GetObject().ActiveSelf());
    EXPECT_TRUE(end.Open());
    // Refused, because the panel is already open.
    EXPECT_FALSE(end.Open());
    // Gets about 30 frames into the fill, so the confirmation arrives in the middle of it.
    Step(EndGameController::OPEN_DELAY_FRAMES + 30);
    end.ResultsConfirmed();
    EXPECT_TRUE(end.GetObject().ActiveSelf());
    ASSERT_TRUE(StepUntil([&] { return end.Timer == EndGameController::DONE; }, 200));
    const int total = Record().data_GlobalExperience;
    // A late confirmation leaves the finished panel to the player, and it cannot be filled again.
    end.ResultsConfirmed();
    EXPECT_EQ(end.Timer, EndGameController::DONE);
    EXPECT_TRUE(end.GetObject().ActiveSelf());
    EXPECT_FALSE(end.Open());
    // Longer than a delay and a full fill of 180 frames, so a second fill would have changed the
    // total by now.
    Step(EndGameController::OPEN_DELAY_FRAMES + 200);
    EXPECT_EQ(Record().data_GlobalExperience, total);
}

} // namespace
