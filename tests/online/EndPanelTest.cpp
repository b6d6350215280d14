// The end-of-match panel in the real match scene: the leave control after a win opens it, the bar
// fills with the gains the master announced, the experience is counted once, and its button leads
// to the lobby.
#include "core/DataBaseHttpCallController.h"
#include "core/GameConfigurationManager.h"
#include "core/SaveData.h"
#include "core/SaveDataManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "menu/EndGameController.h"
#include "net/NetworkView.h"
#include "online/GameManager.h"
#include "online/OnlineNames.h"
#include "online/ScoreManager.h"
#include "online_ship/OnlineUIController.h"
#include "tests/core/LoopbackBackend.h"
#include "tests/online/OnlineFixture.h"

#include <gtest/gtest.h>

namespace online_tests
{
namespace
{

using game::EndGameController;
using game::ScoreManager;
using Event = game::ScoreManager::Event;

// Path below the end panel's own object, for FindChild.
constexpr const char* LOBBY_BUTTON = "EndXPPanel/Grid/ToLobbyButton";

// Each test first plays a short match to its win and then follows one player's leave. PlayToTheEnd
// makes Anne, a guest, the master and Bart a logged-in player, so the same finished match serves
// both for results that are kept and for results that are not.
class EndPanelTest : public OnlineFixture
{
protected:
    static game::OnlineUIController& Hud(const Peer& p)
    {
        return *p.Find(game::OnlineUIController::OBJECT_NAME)->GetComponent<game::OnlineUIController>();
    }
    static EndGameController& Panel(const Peer& p)
    {
        return *Hud(p).EndGamePanel.Get()->GetComponent<EndGameController>();
    }
    // A handle whose object is gone counts as not shown. Just the object's own switch is looked
    // at, not those of its parents.
    static bool Shown(const engine::Handle<engine::GameObject>& o) { return o.Get() && o.Get()->ActiveSelf(); }
    static game::SaveData& Record(const Peer& p) { return game::SaveDataManager::Of(*p.game).LoadDatas(); }

    // Bart logged in (his backend never answers, so his upload times out), Anne a guest and master;
    // Bart sinks Anne once and wins the free-for-all.
    void PlayToTheEnd(Peer& anne, Peer& bart)
    {
        // Points Bart's backend at a free port on this machine before the match starts, so the
        // upload of his results cannot reach any real server.
        game::DataBaseHttpCallController::Shared::Of(*bart.game).urlBase =
            "http://127.0.0.1:" + std::to_string(testing_support::LoopbackBackend::FreePort()) + "/";
        game::GameConfigurationManager& config = game::GameConfigurationManager::Of(*bart.game);
        config.appUserType = game::GameConfigurationManager::AppUserType::Login;
        config.appUserLoginName = "bart@example.com";
        // Failed calls are reported under both names, and the errors are announced before anything
        // can raise them.
        ExpectErrors("backend");
        ExpectErrors("http");
        // A kill limit of 1 lets a single sinking end the match. ASSERT macros need a function
        // that returns nothing, hence the void helper.
        ASSERT_TRUE(StartMatch({&anne, &bart}, {{"map", 2}, {"mode", std::string("FFA")}, {"kills", 1}}));
        ASSERT_TRUE(SpawnAll({&anne, &bart}));
        // Skips the actual shooting: the event goes straight to the master, who keeps the score,
        // with Bart as the shooter and Anne as the one hit.
        bart.Find(ScoreManager::OBJECT_NAME)
            ->GetComponent<net::NetworkView>()
            ->Rpc("CallEvent", net::Target::MasterClient, bart.Id(), static_cast<int>(Event::ShootBulletOn), anne.Id(),
                  5000);
        // Both sides must have seen the win, because the tests go on to use the panels and scores
        // of either player.
        ASSERT_TRUE(RoundsUntil([&] { return bart.Gm().detectWin && anne.Gm().detectWin; }, 60));
    }
};

TEST_F(EndPanelTest, TheLeaveAfterAWinFillsTheBarWithTheAnnouncedGainsOnceThenLeadsToTheLobby)
{
    Peer& anne = AddPeer("Anne");
    Peer& bart = AddPeer("Bart");
    PlayToTheEnd(anne, bart);
    // Read from Anne's score manager, as she is the master, and compared with what Bart's panel
    // holds. This shows that the gains travelled from one game to the other.
    const ScoreManager::PlayerStats* announced = anne.Sm().GetPlayerStatsById(bart.Id());
    ASSERT_NE(announced, nullptr);
    const int xp = announced->experienceGain;
    // With a gain of zero the later check on the total would hold even if nothing had been
    // counted.
    ASSERT_GT(xp, 0);
    EndGameController& end = Panel(bart);
    EXPECT_EQ(end.ExperienceGain(), xp);
    EXPECT_EQ(end.GoldGain(), bart.Sm().endGoldGain);
    EXPECT_FALSE(end.GetObject().ActiveSelf()) << "filled, not shown, until the player leaves";
    EXPECT_TRUE(Shown(Hud(bart).victoryPanel));
    // Taken before the leave, as the base for both later checks of the total.
    const int total = Record(bart).data_GlobalExperience;

    // No round is run before the checks that follow, so the panel has to open within the call
    // itself.
    bart.Gm().LeaveGame();
    EXPECT_TRUE(end.GetObject().ActiveSelf());
    EXPECT_EQ(end.Timer, EndGameController::OPEN_DELAY_FRAMES);
    // Leaving is local to Bart: the same control on Anne's screen must not be affected.
    EXPECT_TRUE(Shown(Hud(anne).leaveBtn)) << "the other captain still has the board and the leave control";
    for (const auto* hidden :
         {&Hud(bart).gamePanel, &Hud(bart).victoryPanel, &Hud(bart).scorePanel, &Hud(bart).leaveBtn})
        EXPECT_FALSE(Shown(*hidden));
    EXPECT_EQ(
        bart.TextOf(std::string(game::OnlineUIController::OBJECT_NAME) + "/EndGamePanel/EndXPPanel/Grid/PirateName"),
        "Bart");
    Round(); // the panel's first frame
    auto* lobby = end.GetObject().FindChild(LOBBY_BUTTON)->GetComponent<engine::Button>();
    EXPECT_FALSE(lobby->IsEnabled()) << "no way on before the bar has filled";
    // Allows up to 300 rounds for the opening delay and the filling of the bar.
    ASSERT_TRUE(RoundsUntil([&] { return end.Timer == EndGameController::DONE; }, 60 * 5));
    EXPECT_TRUE(lobby->IsEnabled());
    // Counted once when the bar is done; the same sum is expected again after the second leave
    // below.
    EXPECT_EQ(Record(bart).data_GlobalExperience, total + xp);
    EXPECT_EQ(
        bart.TextOf(std::string(game::OnlineUIController::OBJECT_NAME) + "/EndGamePanel/EndXPPanel/Grid/Gold/Text"),
        std::to_string(bart.Sm().endGoldGain));

    // The upload's time-out passes, and a second press of the leave control counts nothing more.
    ASSERT_TRUE(RoundsUntil(
        [&] { return ScoreManager::scoreManagerStatus(*bart.game) == ScoreManager::ScoreManagerStatus::standBy; },
        400));
    bart.Gm().LeaveGame();
    // Enough time for a second filling to show itself, if the press had started one.
    RoundsSeconds(5.0f);
    EXPECT_EQ(end.Timer, EndGameController::DONE);
    EXPECT_TRUE(end.GetObject().ActiveSelf());
    EXPECT_EQ(Record(bart).data_GlobalExperience, total + xp);

    lobby->onClick.Invoke();
    EXPECT_TRUE(RoundsUntil([&] { return bart.SceneName() == game::online::LOBBY_SCENE; }, 120));
}

TEST_F(EndPanelTest, AGuestSeesTheWayOnAtOnceAndKeepsItsExperience)
{
    Peer& anne = AddPeer("Anne");
    Peer& bart = AddPeer("Bart");
    PlayToTheEnd(anne, bart);
    EndGameController& end = Panel(anne);
    const int total = Record(anne).data_GlobalExperience;
    anne.Gm().LeaveGame();
    // The limit is the opening delay plus two rounds, which leaves no time for a bar to fill: a
    // guest's panel has to go straight from the delay to done.
    ASSERT_TRUE(
        RoundsUntil([&] { return end.Timer == EndGameController::DONE; }, EndGameController::OPEN_DELAY_FRAMES + 2));
    EXPECT_EQ(end.ExperienceGain(), 0) << "a guest's results are not kept";
    // The stored total is neither raised nor reset by the guest's leave.
    EXPECT_EQ(Record(anne).data_GlobalExperience, total);
    EXPECT_TRUE(end.GetObject().FindChild(LOBBY_BUTTON)->GetComponent<engine::Button>()->IsEnabled());
}

} // namespace
} // namespace online_tests
