// The splash's road to the login, "Disconnected" and version-obsolete scenes, its timers, the
// orientation choice and the language at start.
#include "account/AccountScenes.h"
#include "account/ApplicationVersion.h"
#include "account/LangageLoader.h"
#include "account/VideoSkipButton.h"
#include "core/GameConfigurationManager.h"
#include "core/SaveData.h"
#include "core/SaveDataManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/InputDevices.h"
#include "engine/services/Application.h"
#include "engine/services/Display.h"
#include "engine/services/Localisation.h"
#include "engine/services/Preferences.h"
#include "tests/account/AccountFixture.h"

#include <gtest/gtest.h>

namespace
{
using engine::FakeHttpAnswer;
using testing_support::AccountFixture;

// Read once during static initialisation. Lists built from it name the running build, so the tests
// need no change when the version moves on.
const std::string VERSION = engine::Application::Version();
constexpr const char* VERSION_URL = "http://127.0.0.1:8180/VarnholtDefinition?Action=GameSettingApplicationDefinition";

// Wraps a list of versions separated by '|' in a successful answer. Versions("") is therefore a
// success with nothing listed, which the game treats differently from a failed call.
std::string Versions(const std::string& list)
{
    return "<Status>Success</Status><Information></Information><StringValue>" + list + "</StringValue>";
}

// Each test queues the answer to the version check, loads the splash and then moves the clock. The
// answer goes in before the load, so it is ready whenever the check is made.
class SplashTest : public AccountFixture
{
protected:
    void SetUp() override
    {
        AccountFixture::SetUp();
        UseFakeHttp();
    }
    // The device language is swapped in after the scene is built and before the test steps a
    // frame. The lambda reads deviceLanguage when it is called, so a test must set that field
    // before stepping. Without a loader object in the scene nothing is replaced.
    void LoadSplash()
    {
        Load(game::SPLASH_SCENE);
        if (engine::GameObject* o = GetScene().Find(game::LangageLoader::OBJECT_NAME))
            o->GetComponent<game::LangageLoader>()->systemLanguage = [this] { return deviceLanguage; };
    }
    game::VideoSkipButton& Splash()
    {
        return *GetScene().Find("SplashController")->GetComponent<game::VideoSkipButton>();
    }
    // The 3 s intro, then the second before the skip control shows.
    void UntilSkipControl() { StepSeconds(4.1f); }
};

// The list is cut at '|' and each piece compared whole with "1.2.3". So "1.2.30" does not match
// although it begins the same way, nor does "1.2.3 " with its trailing space, while the empty
// pieces of "||1.2.3" do no harm. A failed call gives Unknown even when its list holds the
// version, so a server fault cannot lock a player out as obsolete.
TEST(VersionVerdict, ExactPiecesOfTheListAndFailureIsNeverObsolete)
{
    struct Case
    {
        bool success;
        const char* list;
        game::VersionVerdict want;
    };
    const Case cases[] = {{true, "0.0.9|1.2.3", game::VersionVerdict::Current},
                          {true, "1.2.3", game::VersionVerdict::Current},
                          {true, "0.0.9|", game::VersionVerdict::Obsolete},
                          {true, "1.2.3 |0.0.9", game::VersionVerdict::Obsolete},
                          {true, "1.2.30", game::VersionVerdict::Obsolete},
                          {true, "", game::VersionVerdict::Obsolete},
                          {true, "||1.2.3", game::VersionVerdict::Current},
                          {false, "1.2.3", game::VersionVerdict::Unknown},
                          {false, "", game::VersionVerdict::Unknown}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.list);
        EXPECT_EQ(game::JudgeVersionAnswer(c.success, c.list, "1.2.3"), c.want);
    }
}

TEST_F(SplashTest, TapOnTheSkipControlFollowsTheVersionAnswerAndReachability)
{
    struct Case
    {
        const char* name;
        FakeHttpAnswer answer;
        bool reachable;
        std::string_view want;
    };
    // Three outcomes: a listed version leads to the login, a successful answer without it to the
    // obsolete scene, anything else to "Disconnected". In the last case the queued answer does
    // list the version, so the lack of a network alone decides.
    const Case cases[] = {
        {"listed", FakeHttpAnswer::Ok(Versions("0.0.1|" + VERSION)), true, game::LOGIN_SCENE},
        {"unlisted", FakeHttpAnswer::Ok(Versions("0.0.1")), true, game::VERSION_OBSOLETE_SCENE},
        {"empty list", FakeHttpAnswer::Ok(Versions("")), true, game::VERSION_OBSOLETE_SCENE},
        // A refusal or a dead server says nothing about the version: the offline road, not "obsolete".
        {"refused", FakeHttpAnswer::Ok("<Status>Error</Status><Information>x</Information>"), true,
         game::DISCONNECTED_SCENE},
        {"server error", FakeHttpAnswer::Status(500, "oops"), true, game::DISCONNECTED_SCENE},
        {"unreachable", FakeHttpAnswer::Ok(Versions(VERSION)), false, game::DISCONNECTED_SCENE},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        http->Queue(VERSION_URL, c.answer);
        reachable = c.reachable;
        LoadSplash();
        UntilSkipControl();
        // The answer has had four seconds to arrive, yet the splash stays: it takes the tap to act
        // on the verdict.
        EXPECT_EQ(ActiveScene(), game::SPLASH_SCENE);
        PressEnter();
        EXPECT_EQ(ActiveScene(), c.want);
    }
    ASSERT_FALSE(http->Calls().empty());
    // Both values travel in the address, hence QueryValue and not FormValue. The first call is
    // enough, as it is the version check of the first case.
    EXPECT_EQ(http->Calls().front().QueryValue("ApplicationMode"), "Release");
    EXPECT_EQ(http->Calls().front().QueryValue("AllReleaseVersion"), "true");
}

TEST_F(SplashTest, UnansweredCheckWaitsThenOffersTheOfflineRoadAfterFiveSeconds)
{
    http->Queue(VERSION_URL, FakeHttpAnswer::NoAnswer());
    LoadSplash();
    UntilSkipControl();
    PressEnter();
    EXPECT_EQ(ActiveScene(), game::SPLASH_SCENE) << "no answer yet: the tap does nothing";
    // The first tap came at about 4.1 s. One more second makes 5.1 s, past the five-second limit
    // on the check, so the same tap now leads somewhere.
    StepSeconds(1.0f);
    PressEnter();
    EXPECT_EQ(ActiveScene(), game::DISCONNECTED_SCENE);
}

TEST_F(SplashTest, AdviceTimerLeavesEightSecondsAfterTheSkipControlShows)
{
    ExpectErrors("login"); // the login scene then finds no scripted tables
    http->Queue(VERSION_URL, FakeHttpAnswer::Ok(Versions(VERSION)));
    LoadSplash();
    // The intro ends at 3 s and the skip control shows at 4 s, so the eight-second advice timer
    // runs out at 12 s. This stops at 11.8 s, and the 0.4 s that follow reach 12.2 s. No key is
    // pressed: the timer leaves by itself and follows the version answer as a tap would.
    StepSeconds(3.0f + 1.0f + 7.8f);
    EXPECT_EQ(ActiveScene(), game::SPLASH_SCENE);
    StepSeconds(0.4f);
    EXPECT_EQ(ActiveScene(), game::LOGIN_SCENE);
}

TEST_F(SplashTest, TapDuringTheVideoSkipsToTheOrientationChoiceAndTheSkipControlStillComes)
{
    http->Queue(VERSION_URL, FakeHttpAnswer::Ok(Versions(VERSION)));
    LoadSplash();
    StepSeconds(1.6f); // the skip text shows after 1.5 s
    PressEnter();
    EXPECT_EQ(GetScene().Find("VideoPanel"), nullptr);
    EXPECT_NE(GetScene().Find("MobileControlsPanel"), nullptr) << "no orientation chosen yet";
    EXPECT_EQ(GetScene().Find("SkipAdvice"), nullptr);
    // Adds up to 4.2 s since the load, past the 4 s at which the control shows when the video is
    // left to run. Skipping the video must not lose it.
    StepSeconds(2.6f);
    EXPECT_NE(GetScene().Find("SkipAdvice"), nullptr);
}

TEST_F(SplashTest, OrientationChoiceStoresItAndAnyChoiceShowsTheAdvice)
{
    http->Queue(VERSION_URL, FakeHttpAnswer::Ok(Versions(VERSION)));
    LoadSplash();
    Step();
    // Choice 1 sets the display to portrait and writes 1 to the saved record. It also sets the
    // advice key and opens the advice panel.
    Splash().SwitchScreen(1);
    EXPECT_EQ(Game().Service<engine::Display>().Orientation(), engine::ScreenOrientation::Portrait);
    EXPECT_EQ(game::SaveDataManager::Of(Game()).LoadDatas().data_ScreenOrient, 1);
    EXPECT_TRUE(Game().Service<engine::Preferences>().HasKey(game::VideoSkipButton::SCREEN_ADVICE_KEY));
    EXPECT_NE(GetScene().Find("AdvicePanel"), nullptr);

    // Clears the mark left by choice 1. Otherwise the HasKey check after choice 2 would pass
    // without choice 2 having written anything.
    Game().Service<engine::Preferences>().DeleteKey(game::VideoSkipButton::SCREEN_ADVICE_KEY);
    http->Queue(VERSION_URL, FakeHttpAnswer::Ok(Versions(VERSION)));
    LoadSplash();
    Step();
    // Choice 2 leaves both the display and the record as choice 1 set them, portrait and 1, but
    // still sets the key and shows the advice. The skip control then follows within 1.1 s.
    Splash().SwitchScreen(2);
    EXPECT_EQ(Game().Service<engine::Display>().Orientation(), engine::ScreenOrientation::Portrait);
    EXPECT_EQ(game::SaveDataManager::Of(Game()).LoadDatas().data_ScreenOrient, 1);
    EXPECT_TRUE(Game().Service<engine::Preferences>().HasKey(game::VideoSkipButton::SCREEN_ADVICE_KEY));
    EXPECT_NE(GetScene().Find("AdvicePanel"), nullptr);
    StepSeconds(1.1f);
    EXPECT_NE(GetScene().Find("SkipAdvice"), nullptr);
}

TEST_F(SplashTest, LanguageAtStartFromTheRecordElseTheDevice)
{
    struct Case
    {
        std::optional<std::string> saved;
        std::string device;
        std::string wantCode;
        std::string wantStored;
    };
    // A saved language wins over the device: Spanish on a French device gives "es". With none
    // saved, a French device gives French, while a Spanish one gives English, even though Spanish
    // is available as a saved choice. The record holds the language's name, the localisation
    // service its two-letter code.
    const Case cases[] = {{"Spanish", "fr", "es", "Spanish"},
                          {"French", "en", "fr", "French"},
                          {"English", "fr", "en", "English"},
                          {std::nullopt, "es", "en", "English"},
                          {std::nullopt, "fr", "fr", "French"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.device + " " + c.saved.value_or("(none)"));
        // Start-up is done before the record is edited, and as it happens only once, the splash
        // loaded below does not repeat it.
        game::VideoSkipButton::StartUp(Game());
        game::SaveDataManager& saves = game::SaveDataManager::Of(Game());
        // LoadDatas returns the live record by reference, so this edits it in place and the next
        // line writes that same record out. An empty optional stands for a player who never chose
        // a language.
        saves.LoadDatas().data_Langage = c.saved;
        ASSERT_TRUE(saves.SaveData(saves.LoadDatas()));
        deviceLanguage = c.device;
        http->Queue(VERSION_URL, FakeHttpAnswer::Ok(Versions(VERSION)));
        LoadSplash();
        Step();
        // The service, the record and the configuration must agree. In the cases with nothing
        // saved this also shows that the language worked out from the device is stored.
        EXPECT_EQ(Game().Service<engine::Localisation>().Language(), c.wantCode);
        EXPECT_EQ(saves.LoadDatas().data_Langage, c.wantStored);
        EXPECT_EQ(game::GameConfigurationManager::Of(Game()).data_Langage, c.wantStored);
    }
}

TEST_F(SplashTest, StartUpIsDoneOnceWhateverOpensFirst)
{
    game::VideoSkipButton::StartUp(Game());
    game::GameConfigurationManager& config = game::GameConfigurationManager::Of(Game());
    ASSERT_TRUE(config.IsConfigurationLoaded());
    // Kept for comparison. config is a reference, so the last line reads whatever the splash left
    // there, and a second set of controls would differ from this one.
    auto controls = config.varnholtCtrl;
    http->Queue(VERSION_URL, FakeHttpAnswer::Ok(Versions(VERSION)));
    LoadSplash();
    Step();
    EXPECT_EQ(config.varnholtCtrl, controls) << "the splash after a direct start builds no second set of controls";
}

} // namespace
