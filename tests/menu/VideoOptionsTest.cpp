// The video page on a display of our own making: which resolutions it offers, the refresh choices,
// a change shown at once and kept, refused or taken back by itself, and the defaults.
#include "menu/VideoOptions.h"

#include "core/SaveData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/services/Display.h"
#include "engine/ui/Button.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "tests/menu/MainMenuFixture.h"

#include <gtest/gtest.h>

namespace
{

using game::VideoOptions;
using menu_testing::MainMenuFixture;

// A display that lists the modes it is given and records what it is asked to show.
class FakeDisplay final : public engine::DisplayDevice
{
public:
    // Modes() hands out a copy of the present list, so a test can change it while the display is
    // attached.
    std::vector<engine::DisplayMode> modes;
    engine::DisplayMode desktop{1920, 1080, 144}; // the refresh slider reaches 144
    std::vector<engine::DisplayMode> applied;
    std::vector<engine::DisplayMode> Modes() const override { return modes; }
    engine::DisplayMode DesktopMode() const override { return desktop; }
    // The mode asked for is returned as it came, so this display accepts whichever full-screen
    // choice it is given.
    engine::FullScreenMode Apply(int width, int height, engine::FullScreenMode mode, int refreshRate) override
    {
        applied.push_back({width, height, refreshRate});
        return mode;
    }
    void ApplyVSync(bool) override {}
    bool SaveFrame(const std::filesystem::path&) override { return false; }
};

TEST(VideoResolutions, WideSizesOnceEachInTheDisplaysOrder)
{
    // By ratio, 1280x1024 (1.25) is too narrow and 1920x1080 (1.78) stays, once, although it is
    // listed at two refresh rates. 2560x1080 (2.37) is not kept while 2560x1440 (1.78) is, and
    // 1700x1000 sits exactly on the limit.
    const std::vector<engine::DisplayMode> modes = {{1280, 1024, 60}, {1920, 1080, 60}, {1920, 1080, 144},
                                                    {2560, 1080, 60}, {2560, 1440, 60}, {1700, 1000, 60}};
    const auto kept = VideoOptions::FilterResolutions(modes);
    ASSERT_EQ(kept.size(), 3u);
    EXPECT_EQ(kept[0].width, 1920);
    EXPECT_EQ(kept[1].width, 2560);
    EXPECT_EQ(kept[1].height, 1440);
    EXPECT_EQ(kept[2].width, 1700) << "a ratio of exactly 1.7 is wide enough";
    EXPECT_TRUE(VideoOptions::FilterResolutions({}).empty());
    // A mode of 0 by 0 has no ratio at all and must drop out like a narrow one.
    EXPECT_TRUE(VideoOptions::FilterResolutions({{1024, 768, 60}, {0, 0, 0}}).empty());
}

TEST(VideoRefresh, PositionsAndTheSlidersReach)
{
    struct Case
    {
        int rate;
        int position;
    };
    // Position 0 stands for unlimited, stored as -1. A rate without a position of its own, such as
    // 75, falls back to 0 as well.
    for (const Case& c : {Case{-1, 0}, Case{30, 1}, Case{60, 2}, Case{120, 3}, Case{144, 4}, Case{240, 5}, Case{75, 0}})
    {
        SCOPED_TRACE(c.rate);
        EXPECT_EQ(VideoOptions::RefreshPosition(c.rate), c.position);
    }
    // Positions 1 to 5 survive the trip to a rate and back. Position 0 is checked apart, because
    // more than one rate leads to it.
    for (int p = 1; p <= 5; ++p)
        EXPECT_EQ(VideoOptions::RefreshPosition(VideoOptions::RefreshOfPosition(p)), p);
    EXPECT_EQ(VideoOptions::RefreshOfPosition(0), -1);
    EXPECT_EQ(VideoOptions::RefreshSliderMax(144), 4);
    EXPECT_FALSE(VideoOptions::RefreshSliderMax(75)) << "a 75 Hz display leaves the slider as it is";
}

// The fake display and the saved settings are in place before the menu opens, so the page builds
// its list and sliders from them. Each test then starts on the video page at 1280x720 with
// unlimited refresh.
class VideoPage : public MainMenuFixture
{
protected:
    void SetUp() override
    {
        MainMenuFixture::SetUp();
        // These three sizes are all wide enough, so slider positions 0, 1 and 2 mean widths 1280,
        // 1600 and 1920 in the tests below.
        fake.modes = {{1280, 720, 60}, {1600, 900, 60}, {1920, 1080, 60}};
        Game().Service<engine::Display>().Attach(&fake);
        Record().data_ScreenWidth = 1280;
        Record().data_ScreenHeight = 720;
        // Full screen 3 and NPC scale 2 differ from the defaults, which are 1 and 1, so the
        // defaults test can see them change.
        Record().data_Fullscreen = 3;
        Record().data_Refresh = -1;
        Record().data_Bloom = true;
        Record().data_NPCScale = 2;
        Open();
        Menu().Options();
        ButtonNamed("VideoButton")->Press();
        Step();
    }
    void TearDown() override
    {
        // The display service was given the address of a member of this fixture, so it must let go
        // before the fixture is destroyed.
        Game().Service<engine::Display>().Attach(nullptr);
        MainMenuFixture::TearDown();
    }
    VideoOptions& Video() { return *GetScene().FindWithTag("Canvas")->GetComponent<VideoOptions>(); }
    engine::Slider* SliderNamed(const char* name) { return Find(name)->GetComponent<engine::Slider>(); }
    engine::Display& Screen() { return Game().Service<engine::Display>(); }
    FakeDisplay fake;
};

TEST_F(VideoPage, AChangeShowsAtOnceAndIsKeptOnlyWhenConfirmed)
{
    ASSERT_TRUE(Shown("VideoMenu"));
    ASSERT_EQ(Video().uniqueResolutions.size(), 3u);
    EXPECT_FLOAT_EQ(SliderNamed("ResolutionSlider")->Value(), 0.0f);
    EXPECT_FLOAT_EQ(SliderNamed("RefreshSlider")->Value(), 0.0f) << "unlimited";
    SliderNamed("ResolutionSlider")->SetValue(2.0f);
    SliderNamed("RefreshSlider")->SetValue(4.0f);
    EXPECT_EQ(Video().refreshValue, 144);
    // This puts the sliders' choice on the screen and asks for confirmation; the record takes the
    // new values once ConfirmChanges is called.
    Video().ValuesChanged();
    EXPECT_EQ(Screen().Width(), 1920);
    EXPECT_FALSE(SliderNamed("ResolutionSlider")->Interactable()) << "the tabs wait for the answer";
    Video().ConfirmChanges();
    EXPECT_EQ(Record().data_ScreenWidth, 1920);
    EXPECT_EQ(Record().data_Refresh, 144);
    EXPECT_TRUE(Record().data_Bloom) << "confirming a resolution keeps the bloom";
    EXPECT_TRUE(SliderNamed("ResolutionSlider")->Interactable());
    EXPECT_FALSE(Video().IsConfirming());
}

TEST_F(VideoPage, AnUnansweredChangeGoesBackByItself)
{
    SliderNamed("ResolutionSlider")->SetValue(1.0f);
    Video().ValuesChanged();
    EXPECT_EQ(Screen().Width(), 1600);
    // The two steps stand on either side of the limit: one second short of it the change is still
    // waiting, and 1.5 seconds more lands half a second past it.
    StepSeconds(VideoOptions::REVERT_SECONDS - 1.0f);
    EXPECT_TRUE(Video().IsConfirming());
    EXPECT_EQ(Screen().Width(), 1600);
    StepSeconds(1.5f);
    EXPECT_FALSE(Video().IsConfirming());
    EXPECT_EQ(Screen().Width(), 1280);
    EXPECT_EQ(Record().data_ScreenWidth, 1280);
    EXPECT_FALSE(Shown("ConfirmChanges"));

    // "No" does the same at once.
    SliderNamed("ResolutionSlider")->SetValue(2.0f);
    Video().ValuesChanged();
    Video().CancelChanges();
    EXPECT_EQ(Screen().Width(), 1280);
    // The slider must return with the screen, or the page would show a size that is not in use.
    EXPECT_FLOAT_EQ(SliderNamed("ResolutionSlider")->Value(), 0.0f);
}

TEST_F(VideoPage, DefaultsAreTheWidestModeInAFullScreenWindow)
{
    // ToDefault only swaps the panels to ask; the record changes in ConfirmDefault. 1920 is the
    // widest of the three modes offered.
    Video().ToDefault();
    EXPECT_TRUE(Shown("Default"));
    EXPECT_FALSE(Shown("Changes"));
    Video().ConfirmDefault();
    EXPECT_EQ(Record().data_ScreenWidth, 1920);
    EXPECT_EQ(Record().data_Fullscreen, 1);
    EXPECT_EQ(Record().data_NPCScale, 1);
    EXPECT_TRUE(Record().data_Bloom);
}

TEST_F(VideoPage, ADisplayWithoutWideModesLocksTheChoiceAndBreaksNothing)
{
    // 1024x768 has a ratio of 1.33, below the limit of 1.7, so no resolution is left to offer.
    fake.modes = {{1024, 768, 60}};
    // The list was filled when the page opened in SetUp, so it is emptied by hand before the
    // values are read again.
    Video().uniqueResolutions.clear();
    Video().GetVideoValues();
    EXPECT_FALSE(SliderNamed("ResolutionSlider")->Interactable());
    // With an empty list no slider position names a resolution, so these calls must do without one
    // and leave the saved width at 1280.
    Video().ChangeScreenResolution();
    Video().ToDefault();
    Video().ConfirmDefault();
    EXPECT_EQ(Record().data_ScreenWidth, 1280);
}

} // namespace
