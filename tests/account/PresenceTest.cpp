// The presence heartbeat: when it reports, what it reports, and that the stand-in backend takes it.
#include "account/OnlineStatusOnBDD.h"
#include "core/DataBaseHttpCallController.h"
#include "core/GameConfigurationManager.h"
#include "core/GameSettings.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/http/HttpClient.h"
#include "tests/account/AccountFixture.h"

#include <gtest/gtest.h>

namespace
{
using engine::FakeHttpAnswer;
using testing_support::AccountFixture;
// Matched as a prefix by Reports(), so a call counts whatever follows the action name in its
// address. The values themselves are read from the form of the call.
constexpr const char* PRESENCE_URL = "http://127.0.0.1:8180/VarnholtLogin?Action=UpdateOnlineStatusOnBDD";

// A logged-in player, scripted answers and a scene holding nothing but the presence component, so
// each call to PRESENCE_URL comes either from its timer or from a direct TrySendOnlineStatus.
class PresenceTest : public AccountFixture
{
protected:
    void SetUp() override
    {
        AccountFixture::SetUp();
        UseFakeHttp();
        Game().Scenes().Register("Present", 31,
                                 [](engine::Scene& scene)
                                 { scene.CreateObject("ConnectionTester").AddComponent<game::OnlineStatusOnBDD>(); });
        auto& config = game::GameConfigurationManager::Of(Game());
        config.appUserType = game::GameConfigurationManager::AppUserType::Login;
        config.appUserLoginName = "captain@example.com";
        // The longest scripted test below sends six reports, one per case, so eight answers leave
        // room to spare.
        for (int i = 0; i < 8; ++i)
            http->Queue(PRESENCE_URL, FakeHttpAnswer::Ok("<Status>Success</Status><Information></Information>"));
    }
    // Looks the component up afresh each time, so after a second Load it gives the one in the new
    // scene. Load must come first: a missing object is not checked for.
    game::OnlineStatusOnBDD& Presence()
    {
        return *GetScene().Find("ConnectionTester")->GetComponent<game::OnlineStatusOnBDD>();
    }
    // Copies the matching calls in the order they were made: front() is the oldest report, back()
    // the newest, and size() the number sent so far. The copies stay usable while later frames add
    // calls.
    std::vector<engine::FakeHttpCall> Reports() const
    {
        std::vector<engine::FakeHttpCall> out;
        for (const auto& call : http->Calls())
            if (call.url.starts_with(PRESENCE_URL))
                out.push_back(call);
        return out;
    }
};

TEST_F(PresenceTest, FirstReportRightAfterTheFlagThenEverySixteenSecondsWithARefreshEachTime)
{
    Load("Present");
    StepSeconds(3.0f);
    EXPECT_TRUE(Reports().empty()) << "idle until a screen says the player is connected";
    int refreshes = 0;
    // The component keeps this callback and it writes to a local by reference, so both must last
    // until the final step. One refresh goes with each report, hence 2 at the end.
    Presence().refreshFriendList = [&] { ++refreshes; };
    Presence().isPlayerConnected = true;
    // Two frames are enough for the first report, which shows it follows the flag at once and does
    // not wait out an interval.
    Step(2);
    ASSERT_EQ(Reports().size(), 1u);
    // Just short of the sixteen seconds after the first report. The next step brings the total to
    // 16.2 s, past the mark, so the second report falls between the two checks.
    StepSeconds(15.8f);
    EXPECT_EQ(Reports().size(), 1u);
    StepSeconds(0.4f);
    EXPECT_EQ(Reports().size(), 2u);
    EXPECT_EQ(refreshes, 2);
    EXPECT_EQ(game::OnlineStatusOnBDD::onlineStatusOnBDDStatus(Game()),
              game::OnlineStatusOnBDD::OnlineStatusOnBDDStatus::WaitingForUpdateOnlineStatus);
}

TEST_F(PresenceTest, AGuestReportsNothing)
{
    // Replaces the Login type that SetUp chose, and does so before the scene loads.
    game::GameConfigurationManager::Of(Game()).appUserType = game::GameConfigurationManager::AppUserType::Guest;
    Load("Present");
    Step();
    Presence().isPlayerConnected = true;
    // Longer than one sixteen-second interval, so both an immediate report and a timed one would
    // have shown up.
    StepSeconds(20.0f);
    EXPECT_TRUE(Reports().empty());
}

// The place sent depends on three things: the game status, whether there is a room name, and
// whether the player is online. A match or a spawn with a room and online gives all five values,
// the lobby gives the region only, and the rest give the word "None" in each field, not a blank.
TEST_F(PresenceTest, ReportedValuesFollowWhereThePlayerIs)
{
    auto& config = game::GameConfigurationManager::Of(Game());
    auto& settings = game::GameSettings::Of(Game());
    config.RegionName = "eu";
    config.GameMap = "Archipelago";
    config.GameState = "Playing";
    settings.OnlineMode = game::OnlineMode::TDM;
    struct Case
    {
        const char* name;
        game::GameStatus status;
        std::string room;
        bool online;
        std::vector<std::string> want; // region, room, mode, map, state
    };
    // '&' and '=' separate the parts of a form body, so this name comes back whole only if it was
    // escaped on the way out.
    const std::string tricky = "Skull & Bones=1";
    const Case cases[] = {
        {"in a match", game::GameStatus::InGame, tricky, true, {"eu", tricky, "TDM", "Archipelago", "Playing"}},
        {"spawning", game::GameStatus::waitingForSpawn, "Cove", true, {"eu", "Cove", "TDM", "Archipelago", "Playing"}},
        {"match, no room", game::GameStatus::InGame, "", true, {"None", "None", "None", "None", "None"}},
        {"match, going offline", game::GameStatus::InGame, "Cove", false, {"None", "None", "None", "None", "None"}},
        {"lobby", game::GameStatus::Lobby, "Cove", true, {"eu", "None", "None", "None", "None"}},
        {"menu", game::GameStatus::None, "Cove", true, {"None", "None", "None", "None", "None"}}};
    Load("Present");
    Step();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        settings.GameStatus = c.status;
        config.RoomName = c.room;
        // Called directly with isPlayerConnected still off, so no timed report mixes in and the
        // newest call is the one for this case.
        Presence().TrySendOnlineStatus(c.online);
        Step();
        const engine::FakeHttpCall call = Reports().back();
        EXPECT_EQ(call.FormValue("AccountEmail"), "captain@example.com");
        EXPECT_EQ(call.FormValue("OnlineStatus"), c.online ? "True" : "False");
        // Same order as Case::want: index 1 is RoomName here and the room there. A field added to
        // one list must be added at the same place in the other.
        const char* fields[] = {"RegionName", "RoomName", "GameMode", "GameMap", "GameState"};
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(call.FormValue(fields[i]), c.want[static_cast<std::size_t>(i)]) << fields[i];
    }
    // The form has seven fields, the address and the status followed by the five place values.
    // FormValue looks fields up by name, so the order is checked here by position.
    const auto form = Reports().front().Form();
    ASSERT_EQ(form.size(), 7u);
    EXPECT_EQ(form[0].first, "AccountEmail");
    EXPECT_EQ(form[6].first, "GameState");
}

TEST_F(PresenceTest, AnOfflineReportSentAsTheSceneEndsStillLeaves)
{
    Load("Present");
    Step();
    Presence().TrySendOnlineStatus(false);
    // No frame runs between the send and this load, so the request has to outlive the component
    // that made it. The single report found afterwards also shows that the fresh component, its
    // flag off, adds none of its own.
    Load("Present"); // the menu logs out and the scene goes at once
    Step(3);
    ASSERT_EQ(Reports().size(), 1u);
    EXPECT_EQ(Reports().front().FormValue("OnlineStatus"), "False");
}

TEST_F(PresenceTest, TheBackendTakesTheReportOfARealSession)
{
    ASSERT_TRUE(UseBackend());
    // SetUp put the scripted client in place. A real one has to replace it before Register, the
    // first call meant for the backend.
    Game().ProvideService(std::make_shared<engine::HttpClient>(Game()));
    engine::HeadlessRunner runner(Game());
    testing_support::BackendCalls calls{Game(), runner, backend->BaseUrl(), {}};
    const std::string token = calls.Register(*backend, "presence@example.com", "Present Captain", "Sail0r!Gold");
    ASSERT_FALSE(token.empty()) << calls.lastFailure;
    // Token and login name must both belong to the account just registered, and both are set
    // before the scene loads. The name replaces the one from SetUp.
    game::DataBaseHttpCallController::Shared::Of(Game()).sessionToken = token;
    game::GameConfigurationManager::Of(Game()).appUserLoginName = "presence@example.com";
    Load("Present");
    Step();
    Presence().TrySendOnlineStatus(true);
    // Sent by hand with the same action, since Post hands the answer text back to the test and its
    // Status tag can be read.
    const std::string answer = calls.Post("VarnholtLogin", "UpdateOnlineStatusOnBDD",
                                          {{"AccountEmail", "presence@example.com"},
                                           {"OnlineStatus", "True"},
                                           {"RegionName", "eu"},
                                           {"SessionToken", token}});
    EXPECT_EQ(testing_support::BackendCalls::Tag(answer, "Status"), "Success");
    // The same account and status without SessionToken: knowing the address alone must not be
    // enough to mark a player online.
    const std::string forged = calls.Post("VarnholtLogin", "UpdateOnlineStatusOnBDD",
                                          {{"AccountEmail", "presence@example.com"}, {"OnlineStatus", "True"}});
    EXPECT_NE(testing_support::BackendCalls::Tag(forged, "Status"), "Success") << "no session, no presence";
}

} // namespace
