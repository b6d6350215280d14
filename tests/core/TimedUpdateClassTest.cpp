/*
 * Checks when a periodic callback fires and how much time it reports, by stepping a headless game
 * at 60 frames a second and recording each beat with its frame number. The periods tested fit an
 * interval of the period squared, with a first beat in the very first frame.
 */
#include "core/TimedUpdateClass.h"

#include "engine/core/GameObject.h"
#include "tests/support/HeadlessFixture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

class Beat final : public game::TimedUpdateClass
{
public:
    explicit Beat(float period) { Period = period; }
    void TimedUpdate(float gathered) override { calls.push_back({frame, gathered}); }
    // Late update follows the frame's updates, so a beat in the first frame is recorded as frame
    // 0.
    void OnLateUpdate(float) override { ++frame; }

    struct Call
    {
        int frame;
        float gathered;
    };
    std::vector<Call> calls;
    int frame = 0;
};

class TimedUpdateFixture : public testing_support::HeadlessFixture
{
protected:
    Beat& MakeBeat(float period) { return GetScene().CreateObject("beat").AddComponent<Beat>(period); }
};

// Beats fall near frames 0, 960, 1920 and 2880; the next would come near 3840, beyond the 3000
// steps.
TEST_F(TimedUpdateFixture, PeriodFourBeatsEverySixteenSecondsFromTheFirstFrame)
{
    Beat& beat = MakeBeat(4.0f);
    Step(3000); // 50 s at 60 Hz
    ASSERT_EQ(beat.calls.size(), 4u);
    EXPECT_EQ(beat.calls[0].frame, 0);
    EXPECT_NEAR(beat.calls[0].gathered, 1.0f / 60.0f, 1e-6f);
    for (std::size_t i = 1; i < beat.calls.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_NEAR(beat.calls[i].frame - beat.calls[i - 1].frame, 960, 1);
        EXPECT_NEAR(beat.calls[i].gathered, 16.0f, 0.05f);
    }
}

TEST_F(TimedUpdateFixture, PeriodOneBeatsEverySecond)
{
    Beat& beat = MakeBeat(1.0f);
    // The ten extra frames leave room for rounding drift around the sixth beat, near frame 300.
    Step(60 * 5 + 10);
    ASSERT_EQ(beat.calls.size(), 6u);
    for (std::size_t i = 1; i < beat.calls.size(); ++i)
        EXPECT_NEAR(beat.calls[i].frame - beat.calls[i - 1].frame, 60, 1);
}

TEST_F(TimedUpdateFixture, PeriodZeroFiresEveryFrameAndSurvivesAPause)
{
    Beat& beat = MakeBeat(0.0f);
    Step(10);
    EXPECT_EQ(beat.calls.size(), 10u);

    // A paused game gives frames of no length; afterwards the beat must go on as before.
    Game().GetTime().SetTimeScale(0.0f);
    // A frame time of zero divided by a period of zero would be NaN, which fails every ordered
    // comparison and could silence the beat for good.
    Step(5);
    Game().GetTime().SetTimeScale(1.0f);
    // Counted after the pause, so beats during it do not matter.
    const std::size_t before = beat.calls.size();
    Step(10);
    EXPECT_EQ(beat.calls.size(), before + 10u);
    EXPECT_FALSE(std::isnan(beat.currentDelay));
}

TEST_F(TimedUpdateFixture, NegativePeriodNeverFires)
{
    Beat& beat = MakeBeat(-2.0f);
    // Ten seconds, longer than the 4 s that squaring -2 would give.
    Step(600);
    EXPECT_TRUE(beat.calls.empty());
}

TEST_F(TimedUpdateFixture, BeatStopsWhileTheGameIsPaused)
{
    Beat& beat = MakeBeat(1.0f);
    Step(1);
    Game().GetTime().SetTimeScale(0.0f);
    Step(300);
    EXPECT_EQ(beat.calls.size(), 1u);
    Game().GetTime().SetTimeScale(1.0f);
    // One second plus a spare frame. The 300 paused frames add nothing to the gathered time.
    Step(61);
    ASSERT_EQ(beat.calls.size(), 2u);
    EXPECT_NEAR(beat.calls[1].gathered, 1.0f, 0.05f);
}

TEST_F(TimedUpdateFixture, BringingTheCountdownForwardFiresNextFrame)
{
    Beat& beat = MakeBeat(4.0f);
    Step(2);
    ASSERT_EQ(beat.calls.size(), 1u);
    beat.currentDelay = 0.0f;
    Step(1);
    EXPECT_EQ(beat.calls.size(), 2u);
}

} // namespace
