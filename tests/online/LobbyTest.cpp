// The online lobby on the in-process hub: connection and regions, the room list, room options,
// matchmaking, joins by name and by friend, failures, and a lost room server.
#include "core/GameConfigurationManager.h"
#include "core/GameSettings.h"
#include "core/SaveDataManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "online/OnlineMenuManager.h"
#include "online/OnlineNames.h"
#include "online/RoomListing.h"
#include "tests/online/OnlineFixture.h"

#include <gtest/gtest.h>

namespace online_tests
{
namespace
{

using game::OnlineMenuManager;
using game::OnlineMode;
namespace n = game::online;

// Drives the lobby through its menu object and buttons, with up to four peers on one hub. The row
// helpers read a peer's room list as the player sees it, while checks on Net() look at the
// client's own state. Many tests act on one peer and then wait until another peer's list or room
// has caught up.
class LobbyTest : public OnlineFixture
{
protected:
    // The rows of a peer's room list: title -> players text.
    static std::vector<engine::GameObject*> Rows(const Peer& p)
    {
        std::vector<engine::GameObject*> out;
        // The normal path is tried first. When it finds nothing, the grid is searched by name
        // alone, and at least one grid must then exist in the scene.
        engine::GameObject* grid = p.Find(std::string(n::CONNECT_SCREEN) + "/RoomList/" + n::ROOM_GRID);
        if (!grid)
            grid = p.GetScene().FindAllNamed(n::ROOM_GRID, true).front();
        for (engine::GameObject* row : grid->Children())
            if (!row->IsDestroyed())
                out.push_back(row);
        return out;
    }
    static std::string RowText(engine::GameObject& row, const char* child)
    {
        engine::GameObject* o = row.FindChild(child);
        auto* t = o ? o->GetComponent<engine::Text>() : nullptr;
        return t ? t->text : "<none>";
    }
    static engine::GameObject* RowNamed(const Peer& p, const std::string& room)
    {
        // Compares with the title on the row, so a room counts as listed once its row is built,
        // not when its data arrives. Null when no row matches.
        for (engine::GameObject* row : Rows(p))
            if (RowText(*row, n::ROW_TITLE) == room)
                return row;
        return nullptr;
    }
    bool Listed(const Peer& p, const std::string& room) { return RowNamed(p, room) != nullptr; }
};

TEST_F(LobbyTest, ThreeGamesConnectToTheBestRegionAndSaveIt)
{
    // Set before the peers connect, since the region is chosen while the lobby opens.
    hub->SetRegionPing("asia", 12); // the best now
    Peer& a = AddPeer("Anne", "");
    Peer& b = AddPeer("Bart", "");
    Peer& c = AddPeer("Cleo", "eu");
    for (Peer* p : {&a, &b, &c})
        ASSERT_TRUE(OpenLobby(*p)) << p->name;
    EXPECT_EQ(a.Net().CloudRegion(), "asia");
    EXPECT_EQ(b.Net().CloudRegion(), "asia");
    // The region that was found is also stored, not merely used for this connection.
    EXPECT_EQ(game::GameConfigurationManager::Of(*a.game).currentRegion.value_or(""), "asia");
    // A chosen region stays chosen, whatever the pings say.
    EXPECT_EQ(c.Net().CloudRegion(), "eu");
    EXPECT_EQ(game::GameConfigurationManager::Of(*c.game).currentRegion.value_or(""), "eu");
    EXPECT_EQ(game::GameConfigurationManager::Of(*c.game).RegionName, "eu");
    // The room buttons wait for the lobby.
    EXPECT_TRUE(c.Menu()->createRoomBtn->IsInteractable());
    EXPECT_FALSE(c.Find(n::LOADING_BAR));
}

TEST_F(LobbyTest, RegionLabelComesFromTheFirstMatchingRow)
{
    struct Case
    {
        const char* code;
        const char* key;
    };
    // The codes include near neighbours such as "usw" and "us/", which have to end in different
    // rows. An unknown code gives an empty key.
    const Case cases[] = {{"eu", "Lobby.RegionEurope"},      {"usw", "Lobby.RegionWestUSA"},
                          {"us/", "Lobby.RegionEastUSA"},    {"asia", "Lobby.RegionAsia"},
                          {"rue", "Lobby.RegionEastRussia"}, {"xx", ""}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(OnlineMenuManager::RegionKey(c.code), c.key);
    }
    Peer& a = AddPeer("Anne", "jp");
    ASSERT_TRUE(OpenLobby(a));
    // The label on screen holds the translated region name, not the code.
    EXPECT_EQ(a.TextOf(n::REGION_TEXT), "Current region: Japan");
    (void)game::SaveDataManager::Of(*a.game).SaveRegionData(std::string("xx"));
    // With a code that matches no row the label ends after its fixed part, including the trailing
    // blank.
    EXPECT_EQ(a.Menu()->RegionLabel(), "Current region: ");
}

TEST_F(LobbyTest, ChangingRegionMovesTheLobbyAndSavesTheChoice)
{
    Peer& a = AddPeer("Anne", "eu");
    ASSERT_TRUE(OpenLobby(a));
    a.Menu()->ChangeServer();
    EXPECT_EQ(game::GameSettings::Of(*a.game).GameStatus, game::GameStatus::ChangingRegion);
    a.Menu()->SetRegion("asia");
    // Read before any round is run, so the banner has to change within SetRegion itself.
    EXPECT_EQ(a.TextOf(n::LOADING_STATUS), "Connecting to the region Asia");
    // The region is checked as well, because the client may still be in the old region's lobby
    // when the wait begins.
    ASSERT_TRUE(RoundsUntil([&] { return a.Net().InLobby() && a.Net().CloudRegion() == "asia"; }));
    EXPECT_EQ(game::GameConfigurationManager::Of(*a.game).currentRegion.value_or(""), "asia");
    EXPECT_TRUE(a.Find(n::CONNECT_SCREEN));
    EXPECT_FALSE(a.Find(n::REGION_SCREEN));
}

TEST_F(LobbyTest, ARegionChangeEndsItsBannerWithTheNewRegionsRoomList)
{
    Peer& a = AddPeer("Anne", "eu");
    ASSERT_TRUE(OpenLobby(a));
    // The banner from opening the lobby has to be gone first; otherwise the check after SetRegion
    // could be met by that old banner.
    ASSERT_TRUE(RoundsUntil([&] { return !a.Find(n::LOADING_BAR); }, 60));
    // Goes away and back again, so the second change starts from a lobby that has already been
    // through one.
    for (const char* region : {"asia", "eu"})
    {
        SCOPED_TRACE(region);
        a.Menu()->ChangeServer();
        a.Menu()->SetRegion(region);
        EXPECT_TRUE(a.Find(n::LOADING_BAR));
        ASSERT_TRUE(RoundsUntil([&] { return a.Net().InLobby() && a.Net().CloudRegion() == region; }));
        // Reaching the lobby is not enough: the banner must also go within 60 rounds, and the
        // message prints its text if it stays.
        EXPECT_TRUE(RoundsUntil([&] { return !a.Find(n::LOADING_BAR); }, 60)) << a.TextOf(n::LOADING_STATUS);
        EXPECT_TRUE(a.Menu()->createRoomBtn->IsInteractable());
    }
    // A room being made keeps its own banner through the lists that come meanwhile.
    a.Menu()->CreateRoomOptions();
    // The name is put in without notifying and read when CreateRoom runs.
    a.Menu()->createRoomInput->SetTextWithoutNotify("Shoals");
    a.Menu()->CreateRoom();
    EXPECT_TRUE(a.Find(n::LOADING_BAR));
    EXPECT_TRUE(RoundsUntil([&] { return a.SceneName() == n::MATCH_SCENE; }));
}

TEST_F(LobbyTest, RoomListShowsListedKeysPlayersAndClosedRooms)
{
    Peer& a = AddPeer("Anne");
    Peer& b = AddPeer("Bart");
    ASSERT_TRUE(OpenLobby(a));
    ASSERT_TRUE(OpenLobby(b));
    ASSERT_TRUE(CreateFromOptions(a, "Reef")); // FFA, map Random, 10 kills
    // The master hides the room while it fills; the match shows it at launch.
    ASSERT_TRUE(a.Net().SetRoomVisible(true));
    ASSERT_TRUE(RoundsUntil([&] { return Listed(b, "Reef"); }));

    // There is one room on the hub, so the first entry is the Reef.
    const net::RoomInfo& info = b.Menu()->roomList.front();
    EXPECT_EQ(info.customProperties.size(), 3u) << "only map, mode and the limit are listed";
    // The room was made with a random map, yet the list carries a definite one from 1 to 6: the
    // choice is made before the room is announced.
    const int map = std::get<int32_t>(info.customProperties.at(n::PROP_MAP));
    EXPECT_GE(map, 1);
    EXPECT_LE(map, 6);
    EXPECT_EQ(std::get<std::string>(info.customProperties.at(n::PROP_MODE)), "FFA");
    EXPECT_EQ(std::get<int32_t>(info.customProperties.at(n::PROP_KILLS)), 10);
    EXPECT_FALSE(info.customProperties.count(n::PROP_GOLD_ON_START));

    engine::GameObject* row = RowNamed(b, "Reef");
    EXPECT_EQ(RowText(*row, n::ROW_PLAYERS), "1/8");
    // The row joins the mode's name with its limit, here the 10 kills.
    EXPECT_EQ(RowText(*row, n::ROW_MODE), "Free for all 10 kills");
    EXPECT_EQ(RowText(*row, n::ROW_MAP).substr(0, 0), "");
    EXPECT_NE(RowText(*row, n::ROW_MAP), "");
    EXPECT_TRUE(row->GetComponent<engine::Button>()->IsInteractable());

    // A closed room stays in the list, but its row can no longer be pressed.
    ASSERT_TRUE(a.Net().SetRoomOpen(false));
    ASSERT_TRUE(RoundsUntil([&] { return !b.Menu()->roomList.front().open; }));
    // The wait above watches the list data; one more round lets the row follow it.
    Round();
    // The row is looked up again, since an update of the list may have replaced the earlier one.
    EXPECT_FALSE(RowNamed(b, "Reef")->GetComponent<engine::Button>()->IsInteractable());

    // The last player's leave ends the room, and its row must disappear from Bart's list.
    ASSERT_TRUE(a.Net().LeaveRoom());
    ASSERT_TRUE(RoundsUntil([&] { return !Listed(b, "Reef"); }));
}

TEST_F(LobbyTest, RoomRowTextsByModeAndLimit)
{
    Peer& a = AddPeer("Anne");
    ASSERT_TRUE(OpenLobby(a));
    // The texts are asked for directly with hand-made rooms, so no room has to be created for each
    // case.
    auto* listing = a.Find(n::MENU_MANAGER)->GetComponent<game::RoomListing>();
    struct Case
    {
        net::Properties props;
        const char* mode;
        const char* map;
    };
    // The limit comes from a different property per mode: "kills" for TDM and "TimeForWin" for
    // GoldenRun. A room without properties gets dashes for its mode and an empty map name.
    const Case cases[] = {
        {{{"mode", std::string("TDM")}, {"kills", 40}, {"map", 3}}, "Team deathmatch 40 tickets", "Dark Bay"},
        {{{"mode", std::string("GoldenRun")}, {"TimeForWin", 45}, {"map", 6}}, "Gold run 45 min", "Twin Crescents"},
        {{}, "-------", ""},
    };
    for (const Case& c : cases)
    {
        net::RoomInfo room;
        room.customProperties = c.props;
        EXPECT_EQ(listing->ModeText(room), c.mode);
        EXPECT_EQ(listing->MapText(room), c.map);
    }
}

TEST_F(LobbyTest, RoomOptionsRules)
{
    struct Case
    {
        OnlineMode mode;
        float slider;
        int maxPlayers;
        int shown;
    };
    // TDM doubles the slider. The real maximum drops the fraction and stops at 8; the shown number
    // is rounded, with halves going to the even side, and has no such cap. So FFA 7.5 gives 7 but
    // shows 8, FFA 6.5 gives and shows 6, TDM 1.25 becomes 2.5 and gives 2 for both, and TDM 8
    // gives 8 but shows 16.
    const Case cases[] = {{OnlineMode::TDM, 3.0f, 6, 6},  {OnlineMode::FFA, 7.0f, 7, 7},
                          {OnlineMode::FFA, 7.5f, 7, 8},  {OnlineMode::FFA, 6.5f, 6, 6},
                          {OnlineMode::TDM, 1.25f, 2, 2}, {OnlineMode::GoldenRun, 2.9f, 2, 3},
                          {OnlineMode::TDM, 8.0f, 8, 16}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.slider);
        EXPECT_EQ(OnlineMenuManager::MaxPlayersFor(c.mode, c.slider), c.maxPlayers);
        EXPECT_EQ(OnlineMenuManager::ShownMaxPlayers(c.mode, c.slider), c.shown);
    }

    Peer& a = AddPeer("Anne");
    ASSERT_TRUE(OpenLobby(a));
    OnlineMenuManager& menu = *a.Menu();
    game::GameSettings& settings = game::GameSettings::Of(*a.game);
    menu.CreateRoomOptions();
    // The mode starts at FFA: one step right is TDM, and two steps left from there pass FFA and
    // reach GoldenRun.
    menu.ChangeMode("right");
    EXPECT_EQ(settings.OnlineMode, OnlineMode::TDM);
    EXPECT_EQ(menu.killNumber, 25);
    EXPECT_EQ(a.TextOf(n::MAX_PLAYERS_VALUE), "8");
    menu.ChangeMode("left");
    menu.ChangeMode("left");
    EXPECT_EQ(settings.OnlineMode, OnlineMode::GoldenRun);
    // The kill setting is hidden in the mode that is limited by time.
    EXPECT_FALSE(a.Find(n::FFA_KILLS));
    // Five steps lead from the first time choice to the sixth, which is 45; the step after that
    // goes back to the first, which is 10.
    for (int i = 0; i < 5; ++i)
        menu.ChangeLimit("right");
    EXPECT_EQ(menu.goldDropTime, 45);
    menu.ChangeLimit("right");
    EXPECT_EQ(menu.goldDropTime, 10) << "wraps from 6 to 1";
    // Random is position 0, so one step left wraps to map 6 and one step right wraps back to 0.
    settings.mapChosen = game::Map::Random;
    menu.ChangeMap("left");
    EXPECT_EQ(menu.currentMap, 6);
    menu.ChangeMap("right");
    EXPECT_EQ(menu.currentMap, 0);
    EXPECT_EQ(a.TextOf(n::MAP_VALUE), "Random map");
}

TEST_F(LobbyTest, GoldRunRoomCarriesItsTimeAndAnEmptyNameGetsTwoRoomNames)
{
    Peer& a = AddPeer("Anne");
    Peer& b = AddPeer("Bart");
    ASSERT_TRUE(OpenLobby(a));
    ASSERT_TRUE(OpenLobby(b));
    OnlineMenuManager& menu = *a.Menu();
    menu.CreateRoomOptions();
    menu.ChangeMode("left");
    for (int i = 0; i < 5; ++i)
        menu.ChangeLimit("right");
    // No name was typed, so the menu has to make one up.
    menu.CreateRoom();
    ASSERT_TRUE(RoundsUntil([&] { return a.Net().InRoom(); }));
    const net::Properties& props = a.Net().RoomProperties();
    EXPECT_EQ(std::get<int32_t>(props.at(n::PROP_TIME)), 45);
    // The limit is stored under one key: a room played for time carries no kill limit.
    EXPECT_FALSE(props.count(n::PROP_KILLS));
    const auto& names = OnlineMenuManager::CurrentNamesList(*a.game).names;
    const std::string& room = a.Net().RoomName();
    bool twoNames = false;
    // The name has no separator between its parts, so all pairs are tried, including a name paired
    // with itself.
    for (const std::string& first : names)
        for (const std::string& second : names)
            twoNames = twoNames || room == first + second;
    EXPECT_TRUE(twoNames) << room;
}

TEST_F(LobbyTest, MatchmakingJoinsAListedRoomOrCreatesTheFirstTickedMode)
{
    Peer& a = AddPeer("Anne");
    Peer& b = AddPeer("Bart");
    Peer& c = AddPeer("Cleo");
    for (Peer* p : {&a, &b, &c})
        ASSERT_TRUE(OpenLobby(*p));
    ASSERT_TRUE(CreateFromOptions(a, "Reef"));
    ASSERT_TRUE(a.Net().SetRoomVisible(true));
    c.Menu()->CreateQuickRoom();
    ASSERT_TRUE(RoundsUntil([&] { return c.Net().InRoom(); }));
    ASSERT_TRUE(c.Net().SetRoomVisible(true));
    // Bart must know both rooms before he searches, so that the match is a choice between them and
    // not just the one room he has heard of.
    ASSERT_TRUE(RoundsUntil([&] { return b.Menu()->roomList.size() == 2; }));

    // TDM ticked before FFA: only the FFA room exists, and it is joined.
    OnlineMenuManager& menu = *b.Menu();
    menu.SearchRoom();
    engine::GameObject* tdm = b.Find(std::string(n::TOGGLE_PREFIX) + n::MODE_TDM);
    tdm->GetComponent<engine::Toggle>()->SetIsOn(true);
    // The order of the toggles is the order of preference. TDM is moved to the front and finds no
    // room, so the search has to go on to FFA.
    tdm->SetSiblingIndex(0);
    menu.MatchMakingQueue();
    ASSERT_TRUE(RoundsUntil([&] { return b.Net().InRoom(); }));
    EXPECT_EQ(b.Net().RoomName(), "Reef");

    // The quick room is never matched: with TDM alone ticked, a TDM room of 15 is made.
    Peer& d = AddPeer("Dora");
    ASSERT_TRUE(OpenLobby(d));
    d.Menu()->SearchRoom();
    // FFA is switched off, so the Reef no longer fits and a new room has to be made.
    d.Find(std::string(n::TOGGLE_PREFIX) + n::MODE_FFA)->GetComponent<engine::Toggle>()->SetIsOn(false);
    d.Find(std::string(n::TOGGLE_PREFIX) + n::MODE_TDM)->GetComponent<engine::Toggle>()->SetIsOn(true);
    d.Menu()->MatchMakingQueue();
    ASSERT_TRUE(RoundsUntil([&] { return d.Net().InRoom(); }));
    EXPECT_NE(d.Net().RoomName(), c.Net().RoomName());
    const net::Properties& props = d.Net().RoomProperties();
    EXPECT_EQ(std::get<std::string>(props.at(n::PROP_MODE)), "TDM");
    EXPECT_EQ(std::get<int32_t>(props.at(n::PROP_KILLS)), 15);
    EXPECT_EQ(d.Net().RoomMaxPlayers(), 8) << "slider 8 doubled, capped at the eight spawn points";
    // The quick room carries no mode at all, which is why a search by mode passes it by.
    EXPECT_TRUE(c.Net().RoomProperties().empty());
}

TEST_F(LobbyTest, FailedJoinsShowTheBannerThenTheMainScreenAfterThreeSeconds)
{
    Peer& a = AddPeer("Anne");
    Peer& b = AddPeer("Bart");
    Peer& c = AddPeer("Cleo");
    for (Peer* p : {&a, &b, &c})
        ASSERT_TRUE(OpenLobby(*p));
    net::RoomOptions two;
    // One place, which the creator takes, so the room is full from the start.
    two.maxPlayers = 1;
    ASSERT_TRUE(a.Net().CreateRoom("Full", two));
    ASSERT_TRUE(RoundsUntil([&] { return a.Net().InRoom(); }));
    ASSERT_TRUE(b.Net().CreateRoom("Shut", net::RoomOptions{}));
    ASSERT_TRUE(RoundsUntil([&] { return b.Net().InRoom(); }));
    ASSERT_TRUE(b.Net().SetRoomOpen(false));
    // Gives the closing time to reach the hub before anyone tries to join.
    Round(3);

    // Three different causes, namely no such room, no place left and a closed room, have to end in
    // the same text and the same screen.
    for (const char* room : {"Missing", "Full", "Shut"})
    {
        SCOPED_TRACE(room);
        OnlineMenuManager& menu = *c.Menu();
        // Leaves the main screen first, so that being back on it afterwards is the work of the
        // failed join.
        menu.SearchRoom();
        ASSERT_TRUE(c.Net().JoinRoom(room));
        // The join is started on the client directly, so the banner that the menu would show is
        // put up by hand.
        menu.LoadBanner("Join", room, false);
        ASSERT_TRUE(RoundsUntil([&] { return c.TextOf(n::LOADING_STATUS) == "Could not join the room."; }));
        EXPECT_TRUE(c.Find(n::CONNECT_SCREEN));
        EXPECT_FALSE(c.Find(n::SEARCH_SCREEN));
        // 2.9 seconds after the failure the banner still stands; 0.2 more make 3.1 and pass the
        // three seconds.
        RoundsSeconds(2.9f);
        EXPECT_TRUE(c.Find(n::LOADING_BAR));
        RoundsSeconds(0.2f);
        EXPECT_FALSE(c.Find(n::LOADING_BAR));
        EXPECT_EQ(c.SceneName(), n::LOBBY_SCENE);
    }
}

TEST_F(LobbyTest, JoiningFromTheListLoadsTheMatchForEveryone)
{
    Peer& a = AddPeer("Anne");
    Peer& b = AddPeer("Bart");
    Peer& c = AddPeer("Cleo");
    for (Peer* p : {&a, &b, &c})
        ASSERT_TRUE(OpenLobby(*p));
    ASSERT_TRUE(CreateFromOptions(a, "Reef"));
    EXPECT_TRUE(RoundsUntil([&] { return !a.Net().RoomIsVisible(); }, 5)) << "the master hides the room on joining";
    // Shown again by hand, because Bart and Cleo can press a row only if the room is listed.
    ASSERT_TRUE(a.Net().SetRoomVisible(true));
    for (Peer* p : {&b, &c})
    {
        ASSERT_TRUE(RoundsUntil([&] { return Listed(*p, "Reef"); }));
        RowNamed(*p, "Reef")->GetComponent<engine::Button>()->onClick.Invoke();
        // The banner names the room at once, before any round is run.
        EXPECT_EQ(p->TextOf(n::LOADING_STATUS), "Joining Reef");
    }
    // Joining is all the two do: the match scene is loaded for them once they are in the room.
    ASSERT_TRUE(RoundsUntil([&] { return b.SceneName() == n::MATCH_SCENE && c.SceneName() == n::MATCH_SCENE; }));
    EXPECT_EQ(a.Net().RoomPlayerCount(), 3);
    EXPECT_EQ(game::GameConfigurationManager::Of(*c.game).RoomName, "Reef");
}

TEST_F(LobbyTest, FriendJoinEndsInTheFriendsRoomInTheFriendsRegion)
{
    Peer& a = AddPeer("Anne", "asia");
    Peer& c = AddPeer("Cleo", "eu");
    ASSERT_TRUE(OpenLobby(a));
    ASSERT_TRUE(CreateFromOptions(a, "Lagoon"));
    ASSERT_TRUE(a.Net().SetRoomVisible(true));
    // Takes Cleo out of the lobby, so the friend join starts where no lobby menu is at hand.
    c.game->Scenes().LoadScene("Boot");
    Round();
    // Works on the game instance, not on a menu object. It has to carry the room and region along
    // until a connection to asia exists.
    ASSERT_TRUE(OnlineMenuManager::JoinFriendRoom(*c.game, "Lagoon", "asia"));
    ASSERT_TRUE(RoundsUntil([&] { return c.Net().InRoom(); }));
    EXPECT_EQ(c.Net().CloudRegion(), "asia");
    EXPECT_EQ(c.Net().RoomName(), "Lagoon");
    // Checked as soon as the room is entered and before the match scene is awaited: the status
    // still names the join, while the flag for joining a friend is already cleared.
    EXPECT_EQ(OnlineMenuManager::joinFriendStatus(*c.game), OnlineMenuManager::JoinFriendStatus::WaitingForJoinRoom);
    EXPECT_FALSE(game::GameConfigurationManager::Of(*c.game).IsJoiningFriend);
    ASSERT_TRUE(RoundsUntil([&] { return c.SceneName() == n::MATCH_SCENE; }));
    // Following a friend does not change the region the player chose.
    EXPECT_EQ(game::GameConfigurationManager::Of(*c.game).currentRegion.value_or(""), "eu");
}

TEST_F(LobbyTest, ALostRoomServerSaysSoAndOffersTheWayBack)
{
    Peer& a = AddPeer("Anne");
    ASSERT_TRUE(OpenLobby(a));
    // Announced before the connection is cut, because losing it is reported as an error.
    ExpectErrors("online");
    hub->SeverClient(0);
    ASSERT_TRUE(RoundsUntil([&] { return a.Find(n::LOST_PANEL) != nullptr; }, 30));
    EXPECT_EQ(a.TextOf(n::LOST_TEXT), "The connection to the room server was lost.");
    // The panel offers the way out; the room buttons must not start anything without a connection.
    EXPECT_FALSE(a.Menu()->createRoomBtn->IsInteractable());
    // Presses the button found inside the panel, which leads to the main menu.
    a.Find(n::LOST_PANEL)->FindChild(n::BTN_DISCONNECT)->GetComponent<engine::Button>()->onClick.Invoke();
    Round();
    EXPECT_EQ(a.SceneName(), n::MAIN_MENU_SCENE);
}

TEST_F(LobbyTest, NoRoomServerAtAllSaysItCannotBeReached)
{
    Peer& a = AddPeer("Anne");
    // The hub goes after the peer has been made and before the lobby is loaded, so the first
    // attempt to connect already fails. The text must differ from that of a connection lost later.
    hub.reset(); // nothing answers
    // The scene is loaded directly, since without a hub the lobby never becomes ready.
    a.game->Scenes().LoadScene(n::LOBBY_SCENE);
    ASSERT_TRUE(RoundsUntil([&] { return a.Find(n::LOST_PANEL) != nullptr; }, 30));
    EXPECT_EQ(a.TextOf(n::LOST_TEXT), "The room server cannot be reached.");
    a.Find(n::LOST_PANEL)->FindChild(n::BTN_RETRY)->GetComponent<engine::Button>()->onClick.Invoke();
    Round(2);
    EXPECT_EQ(a.SceneName(), n::LOBBY_SCENE) << "retrying starts the lobby over";
}

} // namespace
} // namespace online_tests
