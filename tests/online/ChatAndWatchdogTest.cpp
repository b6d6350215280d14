// The match's chat, player list, score-row pings and the two watchdogs, on the in-process hub.
#include "core/GameConfigurationManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/input/InputDevices.h"
#include "engine/input/Keyboard.h"
#include "engine/services/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "online/ChatManager.h"
#include "online/ConnectedPlayer.h"
#include "online/DisManager.h"
#include "online/DisplayStats.h"
#include "online/GameManager.h"
#include "online/OnlineNames.h"
#include "online/OnlineText.h"
#include "online/TimeOut.h"
#include "online_ship/OnlineShip.h"
#include "tests/online/OnlineFixture.h"

#include <algorithm>
#include <array>
#include <functional>
#include <gtest/gtest.h>

namespace online_tests
{
namespace
{

using game::ChatManager;

// Runs whole matches with one to three peers and looks at what each player's own screen shows. The
// helpers read one peer's chat bubble and player list or type into its chat field. Tests step
// rounds between an action and a check, because messages have to pass through the hub and the
// components react in their frame updates.
class ChatAndWatchdogTest : public OnlineFixture
{
protected:
    static ChatManager& Chat(const Peer& p) { return *p.Find(ChatManager::OBJECT_NAME)->GetComponent<ChatManager>(); }
    static std::string Bubble(const Peer& p)
    {
        return Chat(p).bubbleSpeech->GetComponentInChildren<engine::Text>(true)->text;
    }
    // Types into the local field as a player would, then presses Enter.
    void Say(const Peer& p, const std::string& text)
    {
        // The field is opened and given a round before the text goes in. Setting the text without
        // notifying and then invoking onSubmit by hand stands for the Enter key, and the two
        // rounds after it let the message cross the hub and reach every bubble.
        ChatManager& chat = Chat(p);
        chat.OpenChatInput();
        Round();
        chat.ChatInput->SetTextWithoutNotify(text);
        chat.ChatInput->onSubmit.Invoke(text);
        Round(2);
    }
    static std::vector<std::string> PlayerRows(const Peer& p)
    {
        std::vector<std::string> out;
        auto* players = p.Find(game::ConnectedPlayer::OBJECT_NAME)->GetComponent<game::ConnectedPlayer>();
        // Destroyed rows can still hang under the grid, so they are skipped; otherwise a player
        // who has left could be counted.
        for (engine::GameObject* row : players->CurrentPlayers_GRID->Children())
            if (!row->IsDestroyed())
                out.push_back(row->GetComponentInChildren<engine::Text>(true)->text);
        // Sorted so that the checks do not depend on the order in which players were added.
        std::sort(out.begin(), out.end());
        return out;
    }
};

const net::Properties FFA{{"map", 1}, {"mode", std::string("FFA")}, {"kills", 10}};

TEST_F(ChatAndWatchdogTest, TheBubbleKeepsTheLastThreeLinesUnderTheSendersName)
{
    Peer& a = AddPeer("Anne");
    Peer& b = AddPeer("Bart");
    ASSERT_TRUE(StartMatch({&a, &b}, FFA));
    ASSERT_TRUE(SpawnAll({&a, &b}));
    Say(a, "ahoy");
    EXPECT_EQ(Bubble(b), "\nAnne : ahoy") << "the empty bubble counts as one line";
    EXPECT_EQ(Bubble(a), "\nAnne : ahoy");
    EXPECT_EQ(Chat(a).ChatInput->GetText(), "") << "the field is emptied once sent";
    // The bubble holds three lines. After "ahoy" it has an empty line and Anne's; "two" makes
    // three; "three" pushes out the empty line and "four" pushes out "ahoy", which leaves the
    // three lines expected below.
    Say(b, "two");
    Say(a, "three");
    Say(b, "four");
    EXPECT_EQ(Bubble(a), "Bart : two\nAnne : three\nBart : four");

    // The rejected letter stays in the field while it is still focused, so the check that it is
    // cleared comes after the field is deactivated.
    Say(a, "a");
    EXPECT_EQ(Bubble(b), "Bart : two\nAnne : three\nBart : four") << "one letter is never sent";
    Chat(a).ChatInput->DeactivateInputField();
    Round(2);
    EXPECT_EQ(Chat(a).ChatInput->GetText(), "") << "and is cleared when typing ends";

    // Covers three rules at once: the line break and the angle brackets are removed, which turns
    // the start into "linebreak b", and the 300 letters that follow are cut.
    Say(b, "line\nbreak <b>" + std::string(300, 'x'));
    const std::string last = game::online_text::Split(Bubble(a), '\n').back();
    // The prefix "Bart : " has 7 characters and "linebreak b" has 11, so the first 22 characters
    // end with four of the x letters.
    EXPECT_EQ(last.substr(0, 22), "Bart : linebreak bxxxx");
    // The two size checks bracket the cut: the message part is at most MAX_MESSAGE long, yet
    // longer than 100, so a message cut far too short fails as well.
    EXPECT_LE(last.size(), std::string("Bart : ").size() + ChatManager::MAX_MESSAGE);
    EXPECT_GT(last.size(), std::string("Bart : ").size() + 100);
}

TEST_F(ChatAndWatchdogTest, TheShipTakesNoInputWhileItsPlayerTypes)
{
    Peer& a = AddPeer("Anne");
    ASSERT_TRUE(StartMatch({&a}, FFA));
    ASSERT_TRUE(SpawnAll({&a}));
    game::OnlineShip* ship = a.ShipOf(a.Id());
    ASSERT_NE(ship, nullptr);
    // Opening the chat through the game manager gives the field focus, and the ship's flag follows
    // over the next rounds. Closing the field has to give the controls back.
    a.Gm().DisplayChat();
    Round(2);
    EXPECT_TRUE(Chat(a).ChatInput->IsFocused());
    EXPECT_TRUE(ship->DisableInputs);
    Chat(a).ChatInput->DeactivateInputField();
    Round(2);
    EXPECT_FALSE(ship->DisableInputs);
    // Banking keeps the ship still after typing.
    ship->startTimeGoldBank = 1.0f;
    // The same opening and closing as above, but with a banking start time set, so the end of
    // typing alone must not release the ship.
    a.Gm().DisplayChat();
    Round(2);
    Chat(a).ChatInput->DeactivateInputField();
    Round(2);
    EXPECT_TRUE(ship->DisableInputs);
}

TEST_F(ChatAndWatchdogTest, PlayerListShowsEveryoneAndDropsLeavers)
{
    Peer& a = AddPeer("Anne");
    Peer& b = AddPeer("Bart");
    Peer& c = AddPeer("Cleo");
    ASSERT_TRUE(StartMatch({&a, &b, &c}, FFA));
    // Cleo entered last, so her list is right only if the players before her are announced to her
    // as well.
    Round(3);
    EXPECT_EQ(PlayerRows(c), (std::vector<std::string>{"Anne", "Bart", "YOU: Cleo"}))
        << "the earlier ones are replayed";
    EXPECT_EQ(PlayerRows(a), (std::vector<std::string>{"Bart", "Cleo", "YOU: Anne"}));
    b.Gm().LeaveRoom();
    // Both remaining players have to drop the row. Waiting for both sizes avoids reading a list
    // that the leave has not reached yet.
    ASSERT_TRUE(RoundsUntil([&] { return PlayerRows(a).size() == 2 && PlayerRows(c).size() == 2; }));
    EXPECT_EQ(PlayerRows(c), (std::vector<std::string>{"Anne", "YOU: Cleo"}));
}

TEST(ScoreRowPing, ColourBands)
{
    struct Case
    {
        int ping;
        engine::Color want;
    };
    // The cases sit on the edges of the bands. 49 is pure green; 50 has full red with green at 1 -
    // 50/255, about 0.80; 100 and 150 have full green with red at ping/255, about 0.39 and 0.59;
    // 151 is back to full red with green near 0.41; from 200 it is pure red.
    const Case cases[] = {{49, {0, 1, 0, 1}},
                          {50, {1, 1 - 50 / 255.0f, 0, 1}},
                          {100, {100 / 255.0f, 1, 0, 1}},
                          {150, {150 / 255.0f, 1, 0, 1}},
                          {151, {1, 1 - 151 / 255.0f, 0, 1}},
                          {199, {1, 1 - 199 / 255.0f, 0, 1}},
                          {200, {1, 0, 0, 1}}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.ping);
        const engine::Color got = game::DisplayStats::PingColor(c.ping);
        EXPECT_NEAR(got.r, c.want.r, 1e-4);
        EXPECT_NEAR(got.g, c.want.g, 1e-4);
        EXPECT_NEAR(got.b, c.want.b, 1e-4);
    }
    // A plain number beside the formula: 1 - 50/255 is 0.804, within the 0.01 allowed, so a slip
    // in the table's own arithmetic would show.
    EXPECT_NEAR(game::DisplayStats::PingColor(50).g, 0.80f, 0.01f);
}

TEST_F(ChatAndWatchdogTest, ScoreRowsShowFriendsAndSendOneFriendRequest)
{
    Peer& a = AddPeer("Anne");
    Peer& b = AddPeer("Bart");
    ASSERT_TRUE(StartMatch({&a, &b}, FFA));
    ASSERT_TRUE(SpawnAll({&a, &b}));
    // Gives the score board time to build its rows before they are looked up.
    Round(70);
    // Finds a player's row on Anne's board. Other objects may carry the player's id as their name
    // too, so the first one with a DisplayStats component is taken; null means that no row exists
    // yet.
    auto row = [&](const Peer& of) -> game::DisplayStats*
    {
        for (engine::GameObject* o : a.GetScene().FindAllNamed(of.Id(), true))
            if (auto* stats = o->GetComponent<game::DisplayStats>())
                return stats;
        return nullptr;
    };
    ASSERT_NE(row(a), nullptr);
    ASSERT_NE(row(b), nullptr);
    EXPECT_FALSE(row(a)->friendButton->IsInteractable()) << "no friend request to oneself";
    EXPECT_TRUE(row(b)->friendButton->IsInteractable());
    // Nothing of the friend button, not even its "+", shows on the own row; on the other's it does.
    EXPECT_FALSE(row(a)->friendButton->GetObject().ActiveInHierarchy());
    EXPECT_TRUE(row(b)->friendButton->GetObject().ActiveSelf());
    // The same rule seen from both sides: on every peer, the button in the row of that peer's own
    // player is hidden. Objects without stats or without a button are passed over.
    for (Peer* on : {&a, &b})
        for (engine::GameObject* o : on->GetScene().FindAllNamed(on->Id(), true))
        {
            auto* stats = o->GetComponent<game::DisplayStats>();
            if (stats && stats->friendButton.Get())
            {
                EXPECT_FALSE(stats->friendButton->GetObject().ActiveSelf()) << on->Id();
            }
        }

    auto& friends = game::GameConfigurationManager::Of(*a.game).friendList;
    // The friend list is edited directly, and the row takes notice when DisplayStatsOnPanel runs
    // again, so each change to the list is followed by that call.
    friends.push_back(std::make_shared<game::GameConfigurationManager::Friend>());
    friends.back()->playerName = "Bart";
    row(b)->DisplayStatsOnPanel();
    EXPECT_TRUE(row(b)->IsInMyFriendList());
    EXPECT_FALSE(row(b)->friendButton->IsInteractable()) << "already a friend";
    friends.clear();
    a.GetScene().FindAllNamed("scorePanel", true).front()->SetActive(true); // the board is open
    Round();
    // With the list empty again this refresh makes the button usable, which the press below needs.
    row(b)->DisplayStatsOnPanel();
    row(b)->friendButton->Press();
    EXPECT_TRUE(row(b)->IsFriendRequested);
    EXPECT_FALSE(row(b)->friendButton->IsInteractable()) << "one request a match";
    // Bart is still not in the friend list, so this refresh would enable the button as it did
    // before the press; the request already sent has to keep it off.
    row(b)->DisplayStatsOnPanel();
    EXPECT_FALSE(row(b)->friendButton->IsInteractable());
}

TEST_F(ChatAndWatchdogTest, ScoreRowButtonsSitOnTheBoardClearOfThePing)
{
    Peer& a = AddPeer("Anne");
    Peer& b = AddPeer("Bart");
    ASSERT_TRUE(StartMatch({&a, &b}, FFA));
    ASSERT_TRUE(SpawnAll({&a, &b}));
    Round(70);
    engine::GameObject* board = a.GetScene().FindAllNamed("scorePanel", true).front();
    board->SetActive(true);
    Round();
    // Screen boxes: left, top, right, bottom.
    auto box = [](const engine::GameObject& o)
    {
        // Corners 0 and 2 are opposite ones. Taking the minimum and maximum of both gives left
        // before right and top before bottom, whichever corner comes first.
        const auto c = o.GetComponent<engine::RectTransform>()->ScreenCorners();
        return std::array<float, 4>{std::min(c[0].x, c[2].x), std::min(c[0].y, c[2].y), std::max(c[0].x, c[2].x),
                                    std::max(c[0].y, c[2].y)};
    };
    const auto panel = box(*board);
    // Counted because the checks sit inside loops: if no row were found, they would all be skipped
    // and the test would pass without having looked at anything.
    int rows = 0;
    for (const Peer* p : {&a, &b})
        for (engine::GameObject* o : a.GetScene().FindAllNamed(p->Id(), true))
        {
            if (!o->GetComponent<game::DisplayStats>())
                continue;
            ++rows;
            // Result index 0 is the left edge and 2 the right, so each button must start at or
            // after the right edge of the ping and lie within the board's sides.
            const auto ping = box(*o->FindChild("PlayerPing"));
            for (const char* button : {"AddFriend", "KickBtn"})
            {
                SCOPED_TRACE(p->name + " " + button);
                const auto b = box(*o->FindChild(button));
                EXPECT_GE(b[0], panel[0]);
                EXPECT_LE(b[2], panel[2]) << "on the board, not over the player list beside it";
                EXPECT_GE(b[0], ping[2]) << "after the ping, not over it";
            }
        }
    EXPECT_EQ(rows, 2);
}

TEST_F(ChatAndWatchdogTest, IdlePlayersAreWarnedThenTakenOutOnce)
{
    Peer& a = AddPeer("Anne");
    Peer& b = AddPeer("Bart");
    ASSERT_TRUE(StartMatch({&a, &b}, FFA));
    auto* timeOut = b.GetScene().FindObjectOfType<game::TimeOut>();
    ASSERT_NE(timeOut, nullptr);
    bool touching = false;
    // Replaces the real input check with a local flag, so the test decides in which rounds the
    // player is active. The flag is captured by reference and has to live as long as rounds are
    // run.
    timeOut->activity = [&] { return touching; };
    // Three times the idle limit passes without a warning, since the watch starts with the first
    // input.
    RoundsSeconds(30.0f);
    EXPECT_FALSE(timeOut->TimeOutUI->ActiveSelf()) << "no warning before the first input";
    touching = true;
    Round();
    touching = false;
    // The touch lasted one round. 9.5 seconds later the limit of ten is not reached; one more
    // second makes 10.5 and passes it.
    RoundsSeconds(9.5f);
    EXPECT_FALSE(timeOut->TimeOutUI->ActiveSelf());
    RoundsSeconds(1.0f);
    EXPECT_TRUE(timeOut->TimeOutUI->ActiveSelf()) << "ten seconds still";
    RoundsSeconds(2.0f);
    EXPECT_EQ(b.TextOf("TimeOutText").substr(0, 18), "Disconnecting in :");
    touching = true;
    Round();
    touching = false;
    EXPECT_FALSE(timeOut->TimeOutUI->ActiveSelf()) << "a touch cancels the warning";
    ExpectErrors("backend"); // the splash starts its downloads with no backend here
    // Starts from the touch that cancelled the warning: 10.5 seconds bring the warning back and
    // 5.5 more let its countdown run out. The wait below then allows 60 rounds for leaving the
    // room.
    RoundsSeconds(10.5f + 5.5f);
    ASSERT_TRUE(RoundsUntil([&] { return !b.Net().InRoom(); }, 60));
    // The scene at index 0 is where a removed player lands. Its name is asked from the game
    // instead of being written here.
    const auto splash = b.game->Scenes().NameOfIndex(0);
    ASSERT_TRUE(splash.has_value());
    ASSERT_TRUE(RoundsUntil([&] { return b.SceneName() == *splash; }, 30));
    // The idle player alone is removed; Anne is still in the room and is now the one player there.
    EXPECT_EQ(a.Net().RoomPlayerCount(), 1);
}

TEST_F(ChatAndWatchdogTest, QuickClicksAndKeyTapsCountAsActivity)
{
    // A click or key tap that goes down and up between two frames was held in no frame. A captain
    // steering by such clicks alone is playing and must not be warned.
    Peer& a = AddPeer("Anne");
    ASSERT_TRUE(StartMatch({&a}, FFA));
    auto* timeOut = a.GetScene().FindObjectOfType<game::TimeOut>();
    ASSERT_NE(timeOut, nullptr);
    engine::InputDevices& devices = a.game->Service<engine::InputDevices>();
    // Each entry sends press and release in one go, with no round between them, so no frame ever
    // sees the button or key held. The functions run when the loop below calls them.
    const std::vector<std::pair<const char*, std::function<void()>>> taps = {
        {"left click",
         [&]
         {
             devices.InjectMouseButton(engine::MouseButton::Left, true);
             devices.InjectMouseButton(engine::MouseButton::Left, false);
         }},
        {"right click",
         [&]
         {
             devices.InjectMouseButton(engine::MouseButton::Right, true);
             devices.InjectMouseButton(engine::MouseButton::Right, false);
         }},
        {"key tap",
         [&]
         {
             devices.InjectKeyDown(engine::Key::Space);
             devices.InjectKeyUp(engine::Key::Space);
         }},
    };
    for (const auto& [name, tap] : taps)
    {
        SCOPED_TRACE(name);
        tap();
        // One round lets the frame take in the tap before time is measured.
        Round();
        RoundsSeconds(9.0f);
        EXPECT_FALSE(timeOut->TimeOutUI->ActiveSelf()) << "the tap started ten seconds of grace";
        tap();
        Round();
        // Nine seconds after each tap make eighteen since the first, well past the limit of ten,
        // so the warning stays away just because the second tap counted. The next kind of tap also
        // comes before the limit is reached.
        RoundsSeconds(9.0f);
        EXPECT_FALSE(timeOut->TimeOutUI->ActiveSelf()) << "the second tap renewed them";
    }
    // Adds to the nine seconds that ended the last pass of the loop, which makes 10.5 since the
    // last tap.
    RoundsSeconds(1.5f);
    EXPECT_TRUE(timeOut->TimeOutUI->ActiveSelf()) << "ten seconds without a tap bring the warning";
    devices.InjectMouseButton(engine::MouseButton::Left, true);
    devices.InjectMouseButton(engine::MouseButton::Left, false);
    Round();
    EXPECT_FALSE(timeOut->TimeOutUI->ActiveSelf()) << "a quick click cancels the warning";
}

TEST_F(ChatAndWatchdogTest, ThreeSecondsWithoutInternetMeanDisconnected)
{
    Peer& a = AddPeer("Anne");
    ASSERT_TRUE(StartMatch({&a}, FFA));
    bool reachable = true;
    // The reachability answer comes from a local flag, so the connection can be lost and found
    // again without touching the hub or the room.
    a.game->Service<engine::Application>().SetReachabilityProvider([&] { return reachable; });
    auto* dis = a.GetScene().FindObjectOfType<game::DisManager>();
    ASSERT_NE(dis, nullptr);
    EXPECT_EQ(a.GetScene().FindObjectsOfType<game::DisManager>(true).size(), 1u);
    reachable = false;
    // One of the three seconds is used up, so the text counts 2.
    RoundsSeconds(1.0f);
    EXPECT_TRUE(dis->DisUi->ActiveSelf());
    EXPECT_EQ(a.TextOf("StatusText"), "Connection lost... 2");
    // Back in time: the count starts again next time.
    reachable = true;
    // A single round with the connection back is enough to hide the panel.
    Round();
    EXPECT_FALSE(dis->DisUi->ActiveSelf());
    reachable = false;
    // If the first second still counted, 1.0 + 2.5 would already be past three seconds and Anne
    // would be out of the room.
    RoundsSeconds(2.5f);
    EXPECT_TRUE(a.Net().InRoom());
    // 2.5 + 0.6 is 3.1 seconds, just over the limit; the ten rounds below leave room for the
    // change of scene.
    RoundsSeconds(0.6f);
    ASSERT_TRUE(RoundsUntil([&] { return a.SceneName() == game::online::DISCONNECTED_SCENE; }, 10));
    EXPECT_FALSE(a.Net().IsConnected());
}

TEST_F(ChatAndWatchdogTest, ALostRoomServerInTheMatchGoesBackToTheLobby)
{
    Peer& a = AddPeer("Anne");
    Peer& b = AddPeer("Bart");
    ASSERT_TRUE(StartMatch({&a, &b}, FFA));
    ASSERT_TRUE(SpawnAll({&a, &b}));
    // Clients are counted from zero in the order they were added, so 1 is Bart.
    hub->SeverClient(1);
    ASSERT_TRUE(RoundsUntil([&] { return b.SceneName() == game::online::LOBBY_SCENE; }, 30));
    // The other player sees the leaver go and plays on.
    ASSERT_TRUE(RoundsUntil([&] { return a.Ships().size() == 1; }, 30));
    EXPECT_EQ(a.SceneName(), game::online::MATCH_SCENE);
}

} // namespace
} // namespace online_tests
