// The reachability and version watchdogs, and the buttons of the two offline scenes.
#include "account/AccountScenes.h"
#include "account/CheckAppVersion.h"
#include "account/DisconnectManager.h"
#include "account/NetConnectionTester.h"
#include "account/UpdateVersionManager.h"
#include "core/GameConfigurationManager.h"
#include "core/HealthController.h"
#include "core/SaveData.h"
#include "core/SaveDataManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/InputDevices.h"
#include "engine/services/Application.h"
#include "tests/account/AccountFixture.h"

#include <gtest/gtest.h>
#include <regex>

namespace
{
using engine::FakeHttpAnswer;
using testing_support::AccountFixture;
// Serves both as the key for queued answers and as the prefix VersionChecks counts by, so a call
// with more query parameters after it still counts.
constexpr const char* VERSION_URL = "http://127.0.0.1:8180/VarnholtDefinition?Action=GameSettingApplicationDefinition";

// Both watchdogs sit on one object in a bare scene, so stepping time drives them together. A
// logged-in test must therefore queue version answers even when it only looks at reachability.
class WatchdogTest : public AccountFixture
{
protected:
    void SetUp() override
    {
        AccountFixture::SetUp();
        UseFakeHttp();
        Game().Scenes().Register("Watched", 30,
                                 [](engine::Scene& scene)
                                 {
                                     engine::GameObject& o = scene.CreateObject("ConnectionTester");
                                     o.AddComponent<game::NetConnectionTester>();
                                     o.AddComponent<game::CheckAppVersion>();
                                 });
    }
    // Sets the login state straight in the configuration, with no request sent. Callers do this
    // before Load, because the first checks already go out at time 0.
    void LogIn()
    {
        auto& config = game::GameConfigurationManager::Of(Game());
        config.appUserType = game::GameConfigurationManager::AppUserType::Login;
        config.appUserLoginName = "captain@example.com";
    }
    // Queues answers that list the running version, which leaves the scene alone. The count has to
    // cover the checks in the time a test steps through: one up to 16 s, two up to 32 s.
    void QueueCurrentVersion(int count)
    {
        const std::string ok =
            "<Status>Success</Status><StringValue>" + std::string(engine::Application::Version()) + "</StringValue>";
        for (int i = 0; i < count; ++i)
            http->Queue(VERSION_URL, FakeHttpAnswer::Ok(ok));
    }
    std::size_t VersionChecks() const
    {
        std::size_t n = 0;
        for (const auto& call : http->Calls())
            n += call.url.starts_with(VERSION_URL) ? 1 : 0;
        return n;
    }
};

TEST_F(WatchdogTest, ThirdFailedReachabilityTestInARowDisconnectsAtEightSeconds)
{
    QueueCurrentVersion(1);
    LogIn();
    reachable = false;
    Load("Watched");
    // Tests fall at 0, 4 and 8 s. Stopping at 7.9 s leaves two failures, and the next 0.2 s
    // crosses 8 s and brings the third.
    StepSeconds(7.9f);
    EXPECT_EQ(ActiveScene(), "Watched");
    StepSeconds(0.2f);
    EXPECT_EQ(ActiveScene(), game::DISCONNECTED_SCENE);
}

TEST_F(WatchdogTest, ASuccessStartsTheCountAgainAndAGuestIsNeverTested)
{
    // One answer is enough, as the logged-in part ends at 14 s, before the second version check.
    QueueCurrentVersion(1);
    LogIn();
    Load("Watched");
    // Tests at 0, 4, 8, 12 s: fail, fail, ok, fail.
    reachable = false;
    StepSeconds(7.0f);
    reachable = true;
    StepSeconds(2.0f);
    reachable = false;
    // Time runs from 9 to 14 s, so only the 12 s test falls here. Had the success at 8 s not reset
    // the count, this would be the third failure and the scene would change.
    StepSeconds(5.0f);
    EXPECT_EQ(ActiveScene(), "Watched");

    game::GameConfigurationManager::Of(Game()).appUserType = game::GameConfigurationManager::AppUserType::Guest;
    // Taken before the load, so that a check on the first frame would show up as a difference.
    const std::size_t before = VersionChecks();
    Load("Watched");
    // The host is still unreachable, and 20 s would hold more than three reachability tests and
    // the 16 s version check, so staying put shows that neither watchdog acted.
    StepSeconds(20.0f);
    EXPECT_EQ(ActiveScene(), "Watched");
    EXPECT_EQ(VersionChecks(), before) << "a guest asks nothing";
}

TEST_F(WatchdogTest, VersionCheckGoesOutOnTheFirstFrameThenEverySixteenSeconds)
{
    QueueCurrentVersion(2);
    LogIn();
    Load("Watched");
    Step(2);
    EXPECT_EQ(VersionChecks(), 1u);
    // Together with the two frames this ends shortly before 16 s; the further second below crosses
    // it.
    StepSeconds(15.5f);
    EXPECT_EQ(VersionChecks(), 1u);
    StepSeconds(1.0f);
    EXPECT_EQ(VersionChecks(), 2u);
    EXPECT_EQ(ActiveScene(), "Watched");
}

TEST_F(WatchdogTest, OnlyAListWithoutThisVersionRetiresIt)
{
    ExpectErrors("backend");
    // The three answers are used in order, at 0, 16 and 32 s. The first 17 s consume the refusal
    // and the lost answer, and the next 17 s reach the list that lacks the running version.
    http->Queue(VERSION_URL, FakeHttpAnswer::Ok("<Status>Error</Status><Information>x</Information>"));
    http->Queue(VERSION_URL, FakeHttpAnswer::Refused());
    http->Queue(VERSION_URL, FakeHttpAnswer::Ok("<Status>Success</Status><StringValue>0.0.1</StringValue>"));
    LogIn();
    Load("Watched");
    StepSeconds(17.0f);
    EXPECT_EQ(ActiveScene(), "Watched") << "a refusal and a lost answer are asked again, not obeyed";
    StepSeconds(17.0f);
    EXPECT_EQ(ActiveScene(), game::VERSION_OBSOLETE_SCENE);
}

TEST_F(WatchdogTest, OfflineButtonsMakeAGuestAndOpenTheMainMenuRestartOpensTheSplash)
{
    for (std::string_view scene : {game::DISCONNECTED_SCENE, game::VERSION_OBSOLETE_SCENE})
    {
        SCOPED_TRACE(scene);
        QueueCurrentVersion(1);
        Load(scene);
        Step();
        Click(scene == game::DISCONNECTED_SCENE ? "DisconnectedCanvas/DisconnectedPanel/OfflineButton"
                                                : "VersionCanvas/GoogleUpdatePanel/OfflineButton");
        EXPECT_EQ(ActiveScene(), game::MAIN_MENU_SCENE);
        const auto& config = game::GameConfigurationManager::Of(Game());
        EXPECT_EQ(config.appUserType, game::GameConfigurationManager::AppUserType::Guest);
        // The whole name must match: six digits without a leading zero, so Guest_100000 to
        // Guest_999999.
        EXPECT_TRUE(std::regex_match(config.appUserPlayerName, std::regex("Guest_[1-9][0-9]{5}")))
            << config.appUserPlayerName;
        // The new name has to reach the saved data as well as the configuration, and both must
        // agree.
        EXPECT_EQ(game::SaveDataManager::Of(Game()).LoadDatas().data_CaptName, config.appUserPlayerName);
        // Stops the test here on null, since the next line dereferences the ship.
        ASSERT_NE(config.CurrentShip, nullptr);
        EXPECT_EQ(config.CurrentShip->EntityID(), game::HealthController::DefaultShipID);
    }
    Load(game::DISCONNECTED_SCENE);
    Step();
    QueueCurrentVersion(1);
    Click("DisconnectedCanvas/DisconnectedPanel/RestartButton");
    EXPECT_EQ(ActiveScene(), game::SPLASH_SCENE);
}

TEST_F(WatchdogTest, ObsoleteSceneAsksWithoutApplicationModeAndShowsTheReleasedVersions)
{
    http->Queue(VERSION_URL, FakeHttpAnswer::Ok("<Status>Success</Status><StringValue>9.9.9|9.9.8</StringValue>"));
    Load(game::VERSION_OBSOLETE_SCENE);
    Step(3);
    // Has to be fatal, because front() on an empty call list is undefined.
    ASSERT_EQ(VersionChecks(), 1u);
    EXPECT_FALSE(http->Calls().front().QueryValue("ApplicationMode").has_value());
    auto* manager = GetScene().Find("VersionCanvas")->GetComponent<game::UpdateVersionManager>();
    // The list is kept as received, separator included, and not split into versions.
    EXPECT_EQ(manager->bddVersion, "9.9.9|9.9.8");
}

} // namespace
