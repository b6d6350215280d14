// The top bar's download chain against the stand-in backend, its readers on broken rows, the
// current-ship rules, and the friend refresh parsed off the main thread.
#include "account/AccountScenes.h"
#include "account/OnlineStatusOnBDD.h"
#include "account/TopMenuController.h"
#include "core/DataBaseHttpCallController.h"
#include "core/GameConfigurationManager.h"
#include "core/SaveData.h"
#include "core/SaveDataManager.h"
#include "core/UpgradableShipDefinition.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/http/HttpClient.h"
#include "tests/account/AccountFixture.h"

#include <gtest/gtest.h>

namespace
{
using engine::FakeHttpAnswer;
using game::TopMenuController;
using testing_support::AccountFixture;
using Status = TopMenuController::TopMenuStatus;
// The four downloads share this address and differ only in the action name added to it.
constexpr const char* BASE = "http://127.0.0.1:8180/Varnholt?Action=";

// The scene pairs the top menu with the presence component because the end of the download chain
// shows there. Profile, mails, friends and owned ships are fetched in turn, and then
// isPlayerConnected goes on. The tests wait for that flag to know the chain is over, whether its
// steps ended by answer, refusal or time-out.
class TopMenuTest : public AccountFixture
{
protected:
    void SetUp() override
    {
        AccountFixture::SetUp();
        Game().Scenes().Register(
            "Hub", 32,
            [](engine::Scene& scene)
            {
                scene.CreateObject(game::OnlineStatusOnBDD::OBJECT_NAME).AddComponent<game::OnlineStatusOnBDD>();
                scene.CreateObject(TopMenuController::OBJECT_NAME).AddComponent<TopMenuController>();
            });
    }
    TopMenuController& Hub()
    {
        return *GetScene().Find(TopMenuController::OBJECT_NAME)->GetComponent<TopMenuController>();
    }
    game::OnlineStatusOnBDD& Presence()
    {
        return *GetScene().Find(game::OnlineStatusOnBDD::OBJECT_NAME)->GetComponent<game::OnlineStatusOnBDD>();
    }
    // Must come before Load("Hub") in tests that expect the downloads, since the chain reads the
    // user type and a guest fetches nothing.
    void LogInAs(const std::string& email)
    {
        auto& config = game::GameConfigurationManager::Of(Game());
        config.appUserType = game::GameConfigurationManager::AppUserType::Login;
        config.appUserLoginName = email;
    }
};

TEST_F(TopMenuTest, ChainOnASeededAccountFillsTheRecordTheListsAndTurnsPresenceOn)
{
    ASSERT_TRUE(UseBackend());
    engine::HeadlessRunner runner(Game());
    testing_support::BackendCalls calls{Game(), runner, backend->BaseUrl(), {}};
    const std::string token = calls.Register(*backend, "hub@example.com", "Hub Captain", "Sail0r!Gold");
    ASSERT_FALSE(token.empty()) << calls.lastFailure;
    game::DataBaseHttpCallController::Shared::Of(Game()).sessionToken = token;
    Load(game::LOGIN_SCENE); // the ship catalogue comes from the backend's tables
    ASSERT_TRUE(WaitForMainScreen());
    LogInAs("hub@example.com");
    // Zeroed so that the ship number found at the end can only have come from the downloaded
    // profile.
    game::SaveDataManager::Of(Game()).LoadDatas().data_CurrentFrellID = 0;

    Load("Hub");
    Step();
    // Gathers the statuses in the order they appear, adding one only when it differs from the
    // last. A step that waits many frames is thus listed once, and the comparison below fails on a
    // missing, extra or swapped step.
    std::vector<Status> seen;
    ASSERT_TRUE(StepUntil(
        [&]
        {
            const Status s = TopMenuController::topMenuStatus(Game());
            if (seen.empty() || seen.back() != s)
                seen.push_back(s);
            return Presence().isPlayerConnected;
        },
        1200));
    EXPECT_EQ(seen, (std::vector<Status>{Status::WaitingForLoadPlayerProfilSaveResponse,
                                         Status::WaitingForLoadMailsListResponse,
                                         Status::WaitingForLoadPlayerFriendListResponse,
                                         Status::WaitingForLoadOwnedShipDefinitionResponse}));
    const auto& config = game::GameConfigurationManager::Of(Game());
    const game::SaveData& record = game::SaveDataManager::Of(Game()).LoadDatas();
    EXPECT_EQ(record.data_CurrentFrellID, 100100201) << "the profile's current ship";
    EXPECT_GE(record.data_PlayerLvl, 1) << "the level is worked out from the experience";
    EXPECT_EQ(record.data_GoldInLair, 5000);
    ASSERT_EQ(config.playerMailInGameList.size(), 1u);
    EXPECT_EQ(config.playerMailInGameList.front()->Type(), game::PlayerMailInGame::PlayerMailType::Welcome);
    EXPECT_TRUE(config.friendList.empty());
    ASSERT_EQ(config.ownedShipDefinitionList.size(), 2u);
    ASSERT_NE(config.CurrentShip, nullptr);
    EXPECT_EQ(config.CurrentShip->EntityID(), 100100201);
    // An owned ship lives in two places: the owned list, and the catalogue of all ships loaded
    // with the login scene. Reading the owned list must also unlock the matching catalogue entry.
    for (const auto& owned : config.ownedShipDefinitionList)
    {
        auto ship = game::GameConfigurationManager::Of(Game()).GetBddShipDefinitionById(owned->EntityID());
        ASSERT_NE(ship, nullptr);
        EXPECT_FALSE(ship->lockedInSaveData) << "owned ships are unlocked";
    }
}

TEST_F(TopMenuTest, BrokenRowsStopTheirReaderKeepingEarlierRowsAndTheStepEndsByTimeOut)
{
    UseFakeHttp();
    LogInAs("x@example.com");
    // A complete profile row. Its last field is the gold spent, checked below as 9 to show that
    // the row was read to its end.
    http->Queue(std::string(BASE) + "DisplayOnlineProfil", FakeHttpAnswer::Ok("1|X|2|100100201|0|0|0|3|40|0|1|1|0|9"));
    // Row 2 has a type the reader does not know. Row 3 is there to tell stopping from skipping: a
    // reader that merely passed over row 2 would go on to try it, and the list could grow beyond
    // one.
    http->Queue(std::string(BASE) + "DisplayPlayerEmailList",
                FakeHttpAnswer::Ok("1|S|M|0|0|1|Welcome||0\n2|S|M|0|0|1|Pirate||0\n3|S|M|0|0|1|Gift||1"));
    http->Queue(std::string(BASE) + "RetrieveFriendList", FakeHttpAnswer::Ok(""));
    // Row 1 has empty equipment and storage fields, which are allowed. In row 2 the storage entry
    // 100101101 has no ':', so reading stops there and only ship 100100100 is kept.
    http->Queue(std::string(BASE) + "DisplayOwnedShip",
                FakeHttpAnswer::Ok("1|100100100|0|||0|100\n2|100100201|1|100102100|100101101|0|100"));
    Load("Hub");
    ASSERT_TRUE(StepUntil(
        [&] { return TopMenuController::topMenuStatus(Game()) == Status::WaitingForLoadMailsListResponse; }, 300));
    const auto& config = game::GameConfigurationManager::Of(Game());
    EXPECT_EQ(game::SaveDataManager::Of(Game()).LoadDatas().data_GoldSpent, 9);
    // Time enough for the mails to be read but not for the step to time out. The status has not
    // moved, so a reader that stops early does not count as an answer received.
    StepSeconds(0.5f);
    EXPECT_EQ(config.playerMailInGameList.size(), 1u) << "the unknown mail type stops the reader at row 2";
    EXPECT_EQ(TopMenuController::topMenuStatus(Game()), Status::WaitingForLoadMailsListResponse);
    // Makes 5.5 s in all since the mail step began, which is past its time-out.
    StepSeconds(5.0f);
    EXPECT_NE(TopMenuController::topMenuStatus(Game()), Status::WaitingForLoadMailsListResponse)
        << "the time-out moves the chain on";
    ASSERT_TRUE(StepUntil([&] { return Presence().isPlayerConnected; }, 900));
    ASSERT_EQ(config.ownedShipDefinitionList.size(), 1u)
        << "empty lists read as nothing; a storage entry without ':' stops the reader";
    EXPECT_EQ(config.ownedShipDefinitionList.front()->EntityID(), 100100100);
}

// The last field of a row is the ship's condition. A current ship at 0 gives way to another only
// if that one is already in the list when a later row is read. With two rows, 100100202 is itself
// the row being read, so 100100201 stays. A third row, even one at condition 0, finds 100100202
// listed and switches to it.
TEST_F(TopMenuTest, ConditionZeroCurrentShipIsReplacedOnlyByAShipAlreadyListed)
{
    UseFakeHttp();
    Load("Hub");
    Step();
    // Set once for all the cases. The third one still expects 100100201 after the second has
    // switched ships, so the switch must change CurrentShip and leave this number alone.
    game::SaveDataManager::Of(Game()).LoadDatas().data_CurrentFrellID = 100100201;
    auto& config = game::GameConfigurationManager::Of(Game());
    struct Case
    {
        const char* name;
        std::string rows;
        int wantCurrent;
    };
    const Case cases[] = {
        {"current first, worn out; one more", "1|100100201|0|||0|0\n2|100100202|0|||0|50", 100100201},
        {"a third row of any kind", "1|100100201|0|||0|0\n2|100100202|0|||0|50\n3|100100203|0|||0|0", 100100202},
        {"current in good shape", "1|100100202|0|||0|50\n2|100100201|0|||0|80", 100100201}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Dropped before each case, so the ship found afterwards was chosen from these rows and
        // not left over from the previous ones.
        config.CurrentShip.reset();
        // Hands the rows straight to the reader, with no download or chain involved. True means
        // they were read to the end.
        ASSERT_TRUE(Hub().FormatDisplayOwnedShipDefinitionData(c.rows));
        ASSERT_NE(config.CurrentShip, nullptr);
        EXPECT_EQ(config.CurrentShip->EntityID(), c.wantCurrent);
    }
}

TEST_F(TopMenuTest, FriendRefreshesAreParsedOffTheMainThreadAndTheLastOneIsInstalled)
{
    UseFakeHttp();
    LogInAs("x@example.com");
    // Empty answers are enough to carry the chain to its end, leaving the later RetrieveFriendList
    // calls to the refreshes alone.
    for (const char* step : {"DisplayOnlineProfil", "DisplayPlayerEmailList", "RetrieveFriendList", "DisplayOwnedShip"})
        http->Queue(std::string(BASE) + step, FakeHttpAnswer::Ok(""));
    Load("Hub");
    ASSERT_TRUE(StepUntil([&] { return Presence().isPlayerConnected; }, 300));
    // Builds one friend row with n as both the name's number and the account number, so the list
    // shows which refresh it came from.
    auto row = [](int n)
    {
        return "Friend" + std::to_string(n) + "|" + std::to_string(n) +
               "|1|100100201|2|6000|0|0|0|1|0|1|0|1|eu|Cove|FFA|Archipelago|Playing|2026-01-01";
    };
    const auto& config = game::GameConfigurationManager::Of(Game());
    // A hundred rounds, since a fault in handing the parsed list from one thread to the other
    // might not show in a single one. Each round waits for its own list before the next begins, so
    // the counter must equal i exactly.
    for (int i = 1; i <= 100; ++i)
    {
        http->Queue(std::string(BASE) + "RetrieveFriendList", FakeHttpAnswer::Ok(row(i)));
        Hub().TryRefreshFriendListFromDatabase();
        // The parse runs on its own thread: frames go on until it is in.
        ASSERT_TRUE(StepUntil([&] { return Hub().friendRefreshesInstalled == i; }, 100000)) << i;
        // Still one friend after many refreshes: each list replaces the one before and is not
        // added to it.
        ASSERT_EQ(config.friendList.size(), 1u);
        EXPECT_EQ(config.friendList.front()->playerAccountID, i);
    }
    EXPECT_EQ(config.friendList.front()->roomName, "Cove");

    // A pending friend search keeps the list as it is.
    TopMenuController::topMenuStatus(Game()) = Status::WaitingForSearchingFriendInBDDResponse;
    // The call log keeps everything sent so far, so the test compares counts. The three frames
    // that follow give an unwanted request time to appear.
    const std::size_t calls = http->Calls().size();
    Hub().TryRefreshFriendListFromDatabase();
    Step(3);
    EXPECT_EQ(http->Calls().size(), calls);
}

} // namespace

namespace
{
TEST_F(TopMenuTest, ARefusedDownloadKeepsTheListsAndAGuestDownloadsNothing)
{
    UseFakeHttp();
    LogInAs("x@example.com");
    auto& config = game::GameConfigurationManager::Of(Game());
    // A mail put in by hand. With the list empty, one kept and one cleared would look the same.
    config.playerMailInGameList.push_back(std::make_shared<game::PlayerMailInGame>());
    // The call itself succeeds and only the Status tag says no. The text must be recognised as a
    // refusal before a reader takes it for rows.
    const std::string refused = "<Status>Error</Status><Information>Login.System.SessionInvalid</Information>";
    for (const char* step : {"DisplayOnlineProfil", "DisplayPlayerEmailList", "RetrieveFriendList", "DisplayOwnedShip"})
        http->Queue(std::string(BASE) + step, FakeHttpAnswer::Ok(refused));
    Load("Hub");
    ASSERT_TRUE(StepUntil([&] { return Presence().isPlayerConnected; }, 120)) << "refusals move the chain on at once";
    EXPECT_EQ(config.playerMailInGameList.size(), 1u);

    config.appUserType = game::GameConfigurationManager::AppUserType::Guest;
    const std::size_t calls = http->Calls().size();
    // The new scene starts a new controller, this time with a guest, and ten frames pass without a
    // single further call.
    Load("Hub");
    Step(10);
    EXPECT_EQ(http->Calls().size(), calls);
}
} // namespace
