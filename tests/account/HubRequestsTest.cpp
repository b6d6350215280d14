// The top bar's requests each keep their own answer: one that comes while others were sent
// meanwhile runs under the request it answers, and one that comes after its request timed out is
// dropped rather than taken for the request sent since.
#include "account/MailsController.h"
#include "account/OnlineStatusOnBDD.h"
#include "account/TopMenuController.h"
#include "core/DataBaseHttpCallController.h"
#include "core/GameConfigurationManager.h"
#include "core/PlayerMailInGame.h"
#include "core/SaveData.h"
#include "core/SaveDataManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Image.h"
#include "menu/UiKit.h"
#include "scenes/AccountScreens.h"
#include "tests/account/AccountFixture.h"

#include <gtest/gtest.h>

namespace
{
using engine::FakeHttpAnswer;
using game::TopMenuController;
using testing_support::AccountFixture;
using Status = TopMenuController::TopMenuStatus;
// Checks how the hub pairs answers with requests when several are under way. The fixture loads the
// top bar as a logged-in player, lets its opening requests finish and notes how many calls were
// made; each test then queues answers with chosen delays and calls the hub's Try methods directly.
// PendingStatuses shows which requests still wait, while topMenuStatus holds a single value, that
// of the latest one. The effects are read from the save record, the configuration and the calls
// sent since the set-up.
constexpr const char* SHOP = "http://127.0.0.1:8180/VarnholtShopTransaction?Action=";
constexpr const char* CONTROLLER = "http://127.0.0.1:8180/Varnholt?Action=";

class HubRequestsTest : public AccountFixture
{
protected:
    // The order counts: the fake client, the login user and the four queued answers must be in
    // place before the scene loads, because loading it starts the opening chain.
    void SetUp() override
    {
        AccountFixture::SetUp();
        UseFakeHttp();
        Game().Scenes().Register(
            "TopBar", 34,
            [](engine::Scene& scene)
            {
                scene.CreateObject(game::OnlineStatusOnBDD::OBJECT_NAME).AddComponent<game::OnlineStatusOnBDD>();
                engine::GameObject& canvas = game::ui::MenuCanvas(scene, TopMenuController::OBJECT_NAME);
                canvas.AddComponent<TopMenuController>();
                game::account_ui::BuildTopBarScreens(scene, canvas);
            });
        auto& config = game::GameConfigurationManager::Of(Game());
        config.appUserType = game::GameConfigurationManager::AppUserType::Login;
        config.appUserLoginName = "hub@example.com";
        // The opening chain is answered at once with nothing, so only the requests under test wait.
        for (const char* step :
             {"DisplayOnlineProfil", "DisplayPlayerEmailList", "RetrieveFriendList", "DisplayOwnedShip"})
            http->Queue(std::string(CONTROLLER) + step, FakeHttpAnswer::Ok(""));
        Load("TopBar");
        // An empty pending list could also be seen before the first request has gone out, so the
        // wait asks for the connected flag as well.
        ASSERT_TRUE(StepUntil([&] { return Hub().PendingStatuses().empty() && Presence().isPlayerConnected; }, 300));
        Presence().isPlayerConnected = false; // no heartbeat of its own during the test
        // Calls up to here belong to the opening chain and are left out of the later counts.
        calls = http->Calls().size();
    }
    TopMenuController& Hub()
    {
        return *GetScene().Find(TopMenuController::OBJECT_NAME)->GetComponent<TopMenuController>();
    }
    game::OnlineStatusOnBDD& Presence()
    {
        return *GetScene().Find(game::OnlineStatusOnBDD::OBJECT_NAME)->GetComponent<game::OnlineStatusOnBDD>();
    }
    game::SaveData& Record() { return game::SaveDataManager::Of(Game()).LoadDatas(); }
    // Counts by the Action value in the address, starting at the first call made after the set-up.
    // The opening chain uses some of the same actions, so a count over the whole list would be too
    // high.
    std::size_t SentSinceSetUp(const std::string& action) const
    {
        std::size_t n = 0;
        for (std::size_t i = calls; i < http->Calls().size(); ++i)
            n += http->Calls()[i].QueryValue("Action") == action ? 1 : 0;
        return n;
    }

    // Index of the first call that belongs to the test itself, set at the end of SetUp.
    std::size_t calls = 0;
};

TEST_F(HubRequestsTest, AnIngotPackAnsweredAfterAFriendRefreshStillAddsItsIngots)
{
    Record().data_GoldBarInLair = 2;
    std::vector<bool> answers;
    // Collects one entry per finished transaction, so the tests can check both the outcome and
    // that it was reported once.
    Hub().onTransactionAnswer = [&](bool success) { answers.push_back(success); };
    FakeHttpAnswer pack = FakeHttpAnswer::Ok("<Status>Success</Status><IntegerValue>55</IntegerValue>");
    // The pack is sent first but answered 60 frames later, while the refresh has no delay. The
    // answers therefore arrive in the opposite order to the requests.
    pack.delayFrames = 60;
    http->Queue(std::string(SHOP) + "AddIngotBuyTransaction", pack);
    http->Queue(std::string(CONTROLLER) + "RetrieveFriendList",
                FakeHttpAnswer::Ok("Friend|7|1|100100201|2|6000|0|0|0|1|0|1|0|1|eu|Cove|FFA|Archipelago|Playing|x"));

    Hub().TryBuyPremiumGoldOnDatabase(2);
    Hub().TryRefreshFriendListFromDatabase(); // the heartbeat's refresh goes out while the pack waits
    // The single status now names the refresh, although the pack is still waiting. Handling the
    // pack's answer by this value would run the wrong row.
    EXPECT_EQ(TopMenuController::topMenuStatus(Game()), Status::WaitingForRefreshPlayerFriendListResponse);
    // The refresh has to be installed first, and only then is the pack's answer awaited, which
    // proves the crossing really took place.
    ASSERT_TRUE(StepUntil([&] { return Hub().friendRefreshesInstalled == 1; }, 100000));
    ASSERT_TRUE(StepUntil([&] { return !answers.empty(); }, 200));
    EXPECT_EQ(answers, std::vector<bool>{true});
    // 2 ingots in the record plus the 55 from the answer make 57.
    EXPECT_EQ(Record().data_GoldBarInLair, 57) << "the backend's 55 ingots are added under the pack's own row";
    // The parsed amount is cleared after use, so it cannot be added again by a later answer.
    EXPECT_EQ(Hub().IntegerValue, 0);
    EXPECT_EQ(game::GameConfigurationManager::Of(Game()).friendList.size(), 1u);
    EXPECT_TRUE(Hub().PendingStatuses().empty());
}

TEST_F(HubRequestsTest, AnAnswerAfterItsTimeOutIsDroppedNotTakenForTheNextRequest)
{
    Record().data_GoldBarInLair = 2;
    std::vector<bool> answers;
    Hub().onTransactionAnswer = [&](bool success) { answers.push_back(success); };
    FakeHttpAnswer late = FakeHttpAnswer::Ok("<Status>Success</Status><IntegerValue>55</IntegerValue>");
    // 7 * 60 is 420 frames. The delay must outlast the 5.2 seconds stepped below, so that the
    // time-out comes first and the answer after it.
    late.delayFrames = 7 * 60;
    http->Queue(std::string(SHOP) + "AddIngotBuyTransaction", late);
    FakeHttpAnswer never;
    // This answer stays out for good, so the icon request is still pending when the pack's late
    // answer arrives.
    never.never = true;
    http->Queue(std::string(CONTROLLER) + "ChangePlayerIcon", never);

    Hub().TryBuyPremiumGoldOnDatabase(2);
    StepSeconds(5.2f);
    EXPECT_EQ(answers, std::vector<bool>{false}) << "the pack's row ran once, as timed out";
    EXPECT_EQ(Hub().informationRequest, "Time out");
    EXPECT_EQ(Record().data_GoldBarInLair, 2);

    auto* panel = GetScene().Find(TopMenuController::OBJECT_NAME)->FindChild("PlayerPanel");
    auto* avatar = panel->FindChild("MainPanel/Top/PlayerSettingsButton/PirateImg")->GetComponent<engine::Image>();
    // The colour is taken before the icon request, as the mark that would change if the late
    // success were read as the icon's answer.
    const engine::Color before = avatar->color;
    Hub().TrySaveIconOnDataBase(5); // waits for an answer that never comes
    // Waits for the drop itself to be counted, since checking earlier would pass merely because
    // the answer had not come yet.
    ASSERT_TRUE(StepUntil([&] { return Hub().lateAnswersDropped == 1; }, 200));
    // A few more frames give any wrong effect of the dropped answer time to show before the
    // checks.
    Step(3);
    EXPECT_EQ(answers.size(), 1u) << "no second run of the pack's row";
    EXPECT_EQ(Record().data_GoldBarInLair, 2) << "the late grant is not added";
    EXPECT_EQ(avatar->color, before) << "the late answer is not the avatar's";
    EXPECT_EQ(SentSinceSetUp("DisplayOnlineProfil"), 0u) << "nor does it reload the profile as an avatar answer";
    EXPECT_EQ(Hub().PendingStatuses(), std::vector<Status>{Status::WaitingSaveIconResponse});
    EXPECT_EQ(TopMenuController::topMenuStatus(Game()), Status::WaitingSaveIconResponse);
}

TEST_F(HubRequestsTest, AcceptingARequestSendsTheEraseAndTheAcceptanceAndReloadsTheMailsOnce)
{
    http->Queue(std::string(CONTROLLER) + "UpdateMailStatusIsErased", FakeHttpAnswer::Ok("<Status>Success</Status>"));
    http->Queue(std::string(CONTROLLER) + "AcceptFriendRequest", FakeHttpAnswer::Ok("<Status>Success</Status>"));
    // The reload after an acceptance runs the same steps as the opening chain without the profile,
    // so each needs its own answer again.
    for (const char* step : {"DisplayPlayerEmailList", "RetrieveFriendList", "DisplayOwnedShip"})
        http->Queue(std::string(CONTROLLER) + step, FakeHttpAnswer::Ok(""));
    // Mail 12 is not in the list yet, and an unknown id stops before any request. The same call
    // sends one once the mail has been added.
    Hub().TryDeleteMessageOnDatabaseByMessageID(12); // not listed: nothing is sent
    EXPECT_EQ(SentSinceSetUp("UpdateMailStatusIsErased"), 0u);

    // The request mail's erase and the acceptance go out back to back, as the mails screen sends them.
    auto& list = game::GameConfigurationManager::Of(Game()).playerMailInGameList;
    // 12 is the mail's own id, used for the erase, and 41 is the value handed to the acceptance.
    list.push_back(std::make_shared<game::PlayerMailInGame>(
        12, "S", "M", 0, 41, 1, game::PlayerMailInGame::PlayerMailType::FriendRequest, 0, false));
    Hub().mailsControl()->SwitchToSpecificPage(1);
    Hub().TryDeleteMessageOnDatabaseByMessageID(12);
    Hub().TryAcceptFriendRequestOnDatabase(41);
    // Both requests wait at once, listed in the order in which they were sent.
    EXPECT_EQ(Hub().PendingStatuses(), (std::vector<Status>{Status::WaitingForDeleteMailResponse,
                                                            Status::WaitingForAcceptFriendRequestAnswerResponse}));
    // DisplayOwnedShip is the last step of the reload. Without that condition the wait could end
    // between two steps, when nothing happens to be pending.
    ASSERT_TRUE(
        StepUntil([&] { return Hub().PendingStatuses().empty() && SentSinceSetUp("DisplayOwnedShip") == 1; }, 600));
    // Ten more frames leave room for a second reload to start, which the counts below would then
    // show.
    Step(10);
    EXPECT_EQ(SentSinceSetUp("UpdateMailStatusIsErased"), 1u);
    EXPECT_EQ(SentSinceSetUp("AcceptFriendRequest"), 1u);
    EXPECT_EQ(SentSinceSetUp("DisplayPlayerEmailList"), 1u) << "the acceptance's row reloads the mails once";
    // Five answers were queued, two for the requests and three for the reload, and none may be
    // left over.
    EXPECT_EQ(http->QueuedCount(), 0u) << "both answers were taken";
}

} // namespace
