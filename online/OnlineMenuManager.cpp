/*
 * Runs the lobby menu: it connects to the room service, switches between screens and turns a
 * picked room into a loaded match. Control starts in OnStart, which calls Connect, and then
 * follows the service's callbacks: master server, lobby, room list, joined room, match scene. The
 * loading banner covers the waits between them. bannerState_, failedTimer_ and leaving_ are shared
 * by these steps and decide when a banner closes and whether a dropped connection counts as a
 * loss. A pending friend's join rides on the same callbacks through FriendStep.
 */
#include "online/OnlineMenuManager.h"

#include "core/GameConfigurationManager.h"
#include "core/GameGenericMethods.h"
#include "core/GameSettings.h"
#include "core/SaveData.h"
#include "core/SaveDataManager.h"
#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/services/Localisation.h"
#include "engine/services/Random.h"
#include "engine/services/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "input/InputManagerListener.h"
#include "net/Client.h"
#include "online/OnlineNames.h"
#include "online/OnlineText.h"
#include "online/RoomConnection.h"
#include "online/RoomListing.h"

#include <algorithm>
#include <cmath>

namespace game
{
namespace
{

using online_text::SetText;
using online_text::Show;
using online_text::Shown;

constexpr const char* TAG = "online";
// SetRegion sets this state, and LoadBanner and OnRoomListUpdate compare against it, so all three
// must use the same spelling.
constexpr const char* REGION_BANNER = "Region";

struct RegionRow
{
    const char* contains;
    const char* key;
};
// Checked in order: "asia" must win over "sa", "rue" is not "ru/".
constexpr RegionRow REGION_TABLE[] = {
    {"asia", "Lobby.RegionAsia"},       {"au", "Lobby.RegionAustralia"},   {"cae", "Lobby.RegionCanada"},
    {"eu", "Lobby.RegionEurope"},       {"in", "Lobby.RegionIndia"},       {"jp", "Lobby.RegionJapan"},
    {"ru/", "Lobby.RegionRussia"},      {"rue", "Lobby.RegionEastRussia"}, {"za", "Lobby.RegionSouthAfrica"},
    {"sa", "Lobby.RegionSouthAmerica"}, {"kr", "Lobby.RegionSouthKorea"},  {"tr", "Lobby.RegionTurkey"},
    {"us/", "Lobby.RegionEastUSA"},     {"usw", "Lobby.RegionWestUSA"},
};

// The strings of {"names": [...]}; anything malformed ends the list where it breaks.
std::vector<std::string> ParseNames(std::string_view text)
{
    // For {"names": ["Reef", "", "Bay"]} the result is Reef and Bay: the scan finds the key, then
    // the next bracket, then reads quoted strings until it meets something that is neither a
    // separator nor a quote. Without the key or the bracket the list is empty.
    std::vector<std::string> out;
    const auto key = text.find("\"names\"");
    if (key == std::string_view::npos)
        return out;
    auto pos = text.find('[', key);
    if (pos == std::string_view::npos)
        return out;
    ++pos;
    while (pos < text.size())
    {
        while (pos < text.size() &&
               (text[pos] == ' ' || text[pos] == ',' || text[pos] == '\n' || text[pos] == '\r' || text[pos] == '\t'))
            ++pos;
        if (pos >= text.size() || text[pos] != '"')
            break;
        std::string name;
        ++pos;
        bool closed = false;
        while (pos < text.size())
        {
            const char c = text[pos++];
            if (c == '"')
            {
                closed = true;
                break;
            }
            if (c == '\\' && pos < text.size())
                name.push_back(text[pos++]);
            else
                name.push_back(c);
        }
        if (!closed)
            break;
        if (!name.empty())
            out.push_back(std::move(name));
    }
    return out;
}

} // namespace

// ---------------------------------------------------------------- per-instance statics

OnlineMenuManager::JoinFriendStatus& OnlineMenuManager::joinFriendStatus(engine::GameInstance& instance)
{
    struct Holder
    {
        JoinFriendStatus status = JoinFriendStatus::WaitingForMasterServer;
    };
    return instance.Service<Holder>().status;
}

const OnlineMenuManager::NamesList& OnlineMenuManager::CurrentNamesList(engine::GameInstance& instance)
{
    struct Holder
    {
        bool loaded = false;
        NamesList list;
    };
    Holder& h = instance.Service<Holder>();
    if (!h.loaded)
    {
        // Set before the read, so a missing or empty resource is tried and warned about once per
        // instance, not on every call.
        h.loaded = true;
        if (auto text = instance.GetResources().TryReadText(online::ROOM_NAMES_RESOURCE))
            h.list.names = ParseNames(*text);
        if (h.list.names.empty())
            engine::Log::Warning(TAG, "no room names to draw from; rooms get numbered names");
    }
    return h.list;
}

bool OnlineMenuManager::JoinFriendRoom(engine::GameInstance& instance, const std::string& roomName,
                                       const std::string& regionName)
{
    if (roomName.empty() || !instance.Scenes().Has(online::LOBBY_SCENE))
        return false;
    GameConfigurationManager& config = GameConfigurationManager::Of(instance);
    // The request is stored before the scene is loaded because the new lobby reads it: FriendStep
    // looks at IsJoiningFriend and both names as the service's callbacks arrive.
    config.FriendRoomName = roomName;
    config.FriendRegionName = regionName;
    config.IsJoiningFriend = true;
    return instance.Scenes().LoadScene(online::LOBBY_SCENE);
}

// ---------------------------------------------------------------- rules

std::string OnlineMenuManager::RegionKey(std::string_view code)
{
    // The first matching row wins. "usw" passes the "us/" row, having no slash, and stops at its
    // own; an unknown code gives an empty key, which callers take as no region name to add.
    for (const RegionRow& row : REGION_TABLE)
        if (code.find(row.contains) != std::string_view::npos)
            return row.key;
    return {};
}

std::string OnlineMenuManager::RegionLabel() const
{
    std::string label = Tr(online::KEY_CURRENT_REGION);
    const auto& region = GameConfigurationManager::Of(Instance()).currentRegion;
    if (region)
        if (const std::string key = RegionKey(*region); !key.empty())
            label += Tr(key);
    return label;
}

int32_t OnlineMenuManager::MaxPlayersFor(OnlineMode mode, float sliderValue)
{
    // The slider is doubled for TDM, so 3 asks for 6 players; otherwise the fraction is cut off,
    // so 5.9 gives 5. The clamp then keeps the result between 1 and MAX_ROOM_PLAYERS.
    const auto wanted = mode == OnlineMode::TDM ? static_cast<int32_t>(std::nearbyint(sliderValue * 2.0f))
                                                : static_cast<int32_t>(sliderValue);
    // Every map has eight spawn points, four a team: a bigger room would leave ships nowhere to start.
    return std::clamp(wanted, 1, MAX_ROOM_PLAYERS);
}

int OnlineMenuManager::ShownMaxPlayers(OnlineMode mode, float sliderValue)
{
    const float v = mode == OnlineMode::TDM ? sliderValue * 2.0f : sliderValue;
    return static_cast<int>(std::nearbyint(v));
}

// ---------------------------------------------------------------- lifecycle

std::string OnlineMenuManager::Tr(std::string_view key) const
{
    return Instance().Service<engine::Localisation>().Text(key);
}

net::Client* OnlineMenuManager::Net()
{
    return net::Client::Of(Instance());
}

// Fetches the client for a region and makes sure its callbacks reach this menu. The comparison
// with listeningTo_ stops a second Connect on the same client from registering the menu again; a
// null client is passed on for the caller to handle.
net::Client* OnlineMenuManager::ClientForRegion(const std::string& region)
{
    net::Client* client = RoomConnection::Of(Instance()).ClientFor(region);
    if (client && client != listeningTo_)
    {
        client->AddListener(*this);
        listeningTo_ = client;
    }
    return client;
}

void OnlineMenuManager::OnCreate()
{
    // Index 0 is the random map and 1 to 6 are Multi.Map01 to Multi.Map06, so an index is also the
    // number in the map's key.
    mapsText = {Tr(online::KEY_RANDOM_MAP)};
    for (int i = 1; i <= 6; ++i)
        mapsText.push_back(Tr("Multi.Map0" + std::to_string(i)));
    GameConfigurationManager& config = GameConfigurationManager::Of(Instance());
    config.loadConfiguration();
    if (InputManagerListener* input = InputManagerListener::FindInstance(Instance()))
        input->SetCurrentInputListener(this);
    SaveData& save = SaveDataManager::Of(Instance()).LoadDatas();
    if (save.data_CaptName && !save.data_CaptName->empty())
        if (net::Client* client = Net())
            client->SetNickName(*save.data_CaptName);
}

void OnlineMenuManager::OnStart()
{
    // Starts the friend's join from its first step on each visit; a status left by an earlier
    // lobby would make FriendStep ignore "connected".
    joinFriendStatus(Instance()) = JoinFriendStatus::WaitingForMasterServer;
    GameSettings::Of(Instance()).GameStatus = GameStatus::Lobby;
    Show(connectScreen, true);
    Show(searchScreen, false);
    Show(optionsScreen, false);
    Show(regionScreen, false);
    Show(chooseRegionScreen, false);
    Show(choiceScreen, false);
    Show(connectionLostPanel, false);
    if (engine::InputField* field = createRoomInput.Get())
        field->GetObject().SetActive(false);
    Show(FFAKills, true);
    Show(GoldDropTimeForWin, false);
    SetButtonsUsable(false);
    // The banner opens before Connect, because Connect can fail at once and ShowConnectionLost
    // then has to hide it. The empty state lets the first room list close it.
    LoadBanner("", "", false);

    const auto& region = GameConfigurationManager::Of(Instance()).currentRegion;
    if (region && !region->empty())
        Connect(*region);
    else
    {
        // The best region by ping until the player picks one.
        Connect("");
        ChooseRegion();
    }
    if (regionText)
        SetText(regionText, RegionLabel());
}

// Drops a live connection first, then connects with the saved nickname. If there is no client for
// the region, it ends in the connection-lost panel.
void OnlineMenuManager::Connect(const std::string& region)
{
    net::Client* client = ClientForRegion(region);
    if (!client)
    {
        ShowConnectionLost(net::DisconnectCause::ServerUnreachable);
        return;
    }
    SaveData& save = SaveDataManager::Of(Instance()).LoadDatas();
    net::ConnectSettings settings;
    settings.fixedRegion = region;
    if (save.data_CaptName)
        settings.nickName = *save.data_CaptName;
    leaving_ = false;
    if (client->IsConnected())
    {
        leaving_ = true; // the drop before a region change is ours
        client->Disconnect();
        // Lowered before connecting, so that a real loss of the new connection isn't mistaken for
        // our own leaving and still opens the panel.
        leaving_ = false;
    }
    (void)client->ConnectUsingSettings(settings);
}

void OnlineMenuManager::OnUpdate(float dt)
{
    if (InputManagerListener* input = InputManagerListener::FindInstance(Instance()))
        input->Update();
    // A negative failedTimer_ means no failure banner is running. The countdown leaves it below
    // zero, so the return to the connect screen happens once per failure.
    if (failedTimer_ >= 0.0f)
    {
        failedTimer_ -= dt;
        if (failedTimer_ < 0.0f)
        {
            Show(connectScreen, true);
            Show(loadingScreen, false);
            Show(optionsScreen, false);
            Show(choiceScreen, false);
            bannerState_.clear();
        }
    }
}

void OnlineMenuManager::SetButtonsUsable(bool usable)
{
    if (engine::Button* b = createRoomBtn.Get())
        b->SetInteractable(usable);
    if (engine::Button* b = joinRoomBtn.Get())
        b->SetInteractable(usable);
    if (engine::Button* b = AbortBtn.Get())
        b->SetInteractable(usable);
}

void OnlineMenuManager::Select(engine::Handle<engine::GameObject> object)
{
    if (engine::GameObject* o = object.Get())
        GameGenericMethods::SelectGameObject(o);
}

void OnlineMenuManager::Select(const char* name)
{
    if (engine::GameObject* o = GetScene().Find(name))
        GameGenericMethods::SelectGameObject(o);
}

// Ends the pause that PowerStackButtonUp starts: while backCompleted is up, further back presses
// are ignored.
engine::Routine OnlineMenuManager::RefreshBack(float duration)
{
    co_await engine::WaitSeconds(duration);
    backCompleted = false;
}

// ---------------------------------------------------------------- service callbacks

void OnlineMenuManager::OnRegionListReceived(const std::map<std::string, int>& pingsMs)
{
    net::Client* client = Net();
    for (const auto& [code, ms] : pingsMs)
        engine::Log::Info(TAG, "region " + code + ": " + std::to_string(ms) + " ms");
    if (!client)
        return;
    // Only a connection that asked for the best region saves it: a chosen one stays chosen.
    GameConfigurationManager& config = GameConfigurationManager::Of(Instance());
    if (!config.currentRegion || config.currentRegion->empty())
    {
        const std::string best = client->BestRegion();
        engine::Log::Info(TAG, "best region " + best);
        if (!best.empty())
            (void)SaveDataManager::Of(Instance()).SaveRegionData(best);
        SetText(regionText, RegionLabel());
    }
}

// Asks for the lobby, whose arrival unlocks the buttons, and stores RegionName, which
// ShowConnectionLost later reads as a sign that a server was reached.
void OnlineMenuManager::OnConnectedToMaster()
{
    net::Client* client = Net();
    if (!client)
        return;
    client->automaticallySyncScene = true;
    (void)client->JoinLobby();
    SetText(regionText, RegionLabel());
    GameConfigurationManager::Of(Instance()).RegionName = client->CloudRegion();
    // Comes last because it may call Connect again for the friend's region and drop the connection
    // used above.
    FriendStep("connected");
}

void OnlineMenuManager::OnJoinedLobby()
{
    SetButtonsUsable(true);
    FriendStep("lobby");
}

void OnlineMenuManager::OnRoomListUpdate(const std::vector<net::RoomInfo>& rooms)
{
    roomList = rooms;
    if (auto* listing = GetComponent<RoomListing>())
        listing->OnRoomListUpdate(rooms);
    // The first list of a connection ends its banner (the start's, or a region change's); a
    // create, search or join keeps its own.
    if ((bannerState_.empty() || bannerState_ == REGION_BANNER) && failedTimer_ < 0.0f)
    {
        Show(loadingScreen, false);
        bannerState_.clear();
    }
    const JoinFriendStatus before = joinFriendStatus(Instance());
    FriendStep("rooms");
    // An unchanged status means no friend's join has just begun, so the focus may go to the
    // connect button.
    if (before == joinFriendStatus(Instance()) && Shown(connectScreen))
        Select(btn_Connect);
}

void OnlineMenuManager::OnJoinedRoom()
{
    net::Client* client = Net();
    if (!client)
        return;
    GameConfigurationManager::Of(Instance()).RoomName = client->RoomName();
    if (client->IsMasterClient())
        (void)client->SetRoomVisible(false);
    FriendStep("joined");
    LoadBanner("Join", "", false);
    (void)client->LoadLevel(online::MATCH_SCENE);
}

void OnlineMenuManager::OnJoinRoomFailed(net::JoinFailCause cause)
{
    engine::Log::Info(TAG, std::string("join failed: ") + net::JoinFailCauseName(cause));
    FriendStep("failed");
    // Back restores the connect screen and its focus first; ShowFailed then puts up the banner for
    // FAILED_BANNER_SECONDS. The 2 closes the search screen, where OnCreateRoomFailed passes 1 for
    // the options screen.
    Back(2);
    ShowFailed();
}

void OnlineMenuManager::OnCreateRoomFailed(net::CreateFailCause cause)
{
    engine::Log::Info(TAG, std::string("room not created: ") + net::CreateFailCauseName(cause));
    Back(1);
    ShowFailed();
}

void OnlineMenuManager::OnDisconnected(net::DisconnectCause cause)
{
    // A drop we asked for, known by the flag or by the cause, is no loss and shows nothing.
    if (leaving_ || cause == net::DisconnectCause::ClientRequest)
        return;
    ShowConnectionLost(cause);
}

void OnlineMenuManager::ShowConnectionLost(net::DisconnectCause cause)
{
    engine::Log::Warning(TAG, std::string("room service lost: ") + net::DisconnectCauseName(cause));
    SetButtonsUsable(false);
    // Stops a running failure countdown; OnUpdate would otherwise bring the connect screen back
    // while the panel is open.
    failedTimer_ = -1.0f;
    bannerState_.clear();
    Show(loadingScreen, false);
    // Either sign of earlier contact, a room list or a stored RegionName, picks the "server lost"
    // text; with neither, the server counts as unreachable.
    const bool everConnected = !roomList.empty() || GameConfigurationManager::Of(Instance()).RegionName.size() > 0;
    SetText(connectionLostText, Tr(everConnected ? online::KEY_SERVER_LOST : online::KEY_SERVER_UNREACHABLE));
    Show(connectionLostPanel, true);
    if (engine::GameObject* panel = connectionLostPanel.Get())
        if (engine::GameObject* back = panel->FindChild(online::BTN_DISCONNECT))
            GameGenericMethods::SelectGameObject(back);
}

void OnlineMenuManager::ShowFailed()
{
    Show(loadingScreen, true);
    if (engine::Button* abort = AbortBtn.Get())
        abort->GetObject().SetActive(false);
    if (engine::GameObject* status = GetScene().Find(online::LOADING_STATUS))
        if (auto* t = status->GetComponent<engine::Text>())
            t->text = Tr(online::KEY_LOAD_FAILED);
    // This state is neither empty nor "Region", so a room list arriving meanwhile can't close the
    // banner; the timer does it.
    bannerState_ = "Failed";
    failedTimer_ = FAILED_BANNER_SECONDS;
}

// Moves a friend's join forward one step per callback. Each event counts only in the status that
// waits for it, so the course is "connected", "lobby", "rooms" and then the join by name. Events
// that come early, twice or with no join pending change nothing.
void OnlineMenuManager::FriendStep(const char* event)
{
    GameConfigurationManager& config = GameConfigurationManager::Of(Instance());
    if (!config.IsJoiningFriend)
        return;
    JoinFriendStatus& status = joinFriendStatus(Instance());
    const std::string e = event;
    if (e == "connected" && status == JoinFriendStatus::WaitingForMasterServer && !config.FriendRoomName.empty())
    {
        // Moved on before Connect: the second connection's "connected" then finds another status,
        // so the region is changed once, and its "lobby" carries on from here. SetRegion isn't
        // used, as it would save the friend's region as the player's own.
        status = JoinFriendStatus::WaitingForLobby;
        net::Client* client = Net();
        // Already in the friend's region: the lobby this connection joins is the right one.
        if (client && client->CloudRegion() != config.FriendRegionName && !config.FriendRegionName.empty())
            Connect(config.FriendRegionName);
    }
    else if (e == "lobby" && status == JoinFriendStatus::WaitingForLobby)
        status = JoinFriendStatus::WaitingForRoomList;
    else if (e == "rooms" && status == JoinFriendStatus::WaitingForRoomList && !config.FriendRoomName.empty())
    {
        // The status moves on before the join is asked for, so a further room list can't ask a
        // second time.
        status = JoinFriendStatus::WaitingForJoinRoom;
        config.IsJoiningFriend = false;
        JoinMatchByRoomName(config.FriendRoomName);
    }
    else if ((e == "joined" || e == "failed") && status == JoinFriendStatus::WaitingForJoinRoom)
        status = e == "joined" ? JoinFriendStatus::Success : JoinFriendStatus::Failed;
}

// ---------------------------------------------------------------- region and screens

void OnlineMenuManager::ChooseRegion()
{
    Show(connectScreen, false);
    Show(chooseRegionScreen, true);
    GameSettings::Of(Instance()).GameStatus = GameStatus::ChangingRegion;
    Select(btn_ChooseRegion);
}

void OnlineMenuManager::ChangeServer()
{
    Show(connectScreen, false);
    Show(regionScreen, true);
    GameSettings::Of(Instance()).GameStatus = GameStatus::ChangingRegion;
    Select(btn_Server);
}

// Closes whichever region screen is open, stores the choice and reconnects. Only a change made
// from regionScreen opens the Region banner, which the new connection's first room list closes.
void OnlineMenuManager::SetRegion(const std::string& region)
{
    if (Shown(chooseRegionScreen))
    {
        Show(chooseRegionScreen, false);
        Show(connectScreen, true);
        Select(btn_Connect);
    }
    if (Shown(regionScreen))
    {
        LoadBanner(REGION_BANNER, region, false);
        Back(3);
    }
    (void)SaveDataManager::Of(Instance()).SaveRegionData(region);
    // The buttons stay off until OnJoinedLobby turns them on again, and the old region's rooms are
    // dropped so that JoinRoom can't match one.
    SetButtonsUsable(false);
    roomList.clear();
    Connect(region);
    SetText(regionText, RegionLabel());
    GameConfigurationManager::Of(Instance()).ReloadData();
}

void OnlineMenuManager::Back(int menu)
{
    switch (menu)
    {
    case 3:
        Show(regionScreen, false);
        Show(connectScreen, true);
        break;
    case 2:
        Show(connectScreen, true);
        Show(searchScreen, false);
        break;
    case 1:
        Show(connectScreen, true);
        Show(optionsScreen, false);
        break;
    default:
        // An unknown menu number returns before the status and focus are touched.
        return;
    }
    GameSettings::Of(Instance()).GameStatus = GameStatus::Lobby;
    Select(btn_Connect);
}

// Gives up a wait by leaving the service and reloading this scene, so a fresh menu starts from
// OnStart. leaving_ stays up because this menu goes away with the scene.
void OnlineMenuManager::Abort()
{
    leaving_ = true;
    if (net::Client* client = Net())
        client->Disconnect();
    Instance().Scenes().LoadScene(GetScene().Name());
}

void OnlineMenuManager::Disconnect()
{
    leaving_ = true;
    if (net::Client* client = Net())
        client->Disconnect();
    engine::SceneManager& scenes = Instance().Scenes();
    scenes.LoadScene(scenes.Has(online::MAIN_MENU_SCENE) ? online::MAIN_MENU_SCENE : online::SOLO_FALLBACK_SCENE);
}

void OnlineMenuManager::LoadBanner(const std::string& state, const std::string& name, bool matchmaking)
{
    // The abort button is set only when the screen opens: shown and focused for matchmaking,
    // hidden otherwise. Later calls on an open banner change the text and leave the button alone.
    if (!Shown(loadingScreen))
    {
        Show(loadingScreen, true);
        if (engine::Button* abort = AbortBtn.Get())
        {
            abort->GetObject().SetActive(matchmaking);
            if (matchmaking)
                GameGenericMethods::SelectGameObject(&abort->GetObject());
        }
    }
    // Cancels a failure countdown, which would otherwise close this new banner when it ran out.
    failedTimer_ = -1.0f;
    bannerState_ = state;
    std::string text;
    if (state == "Create")
        text = Tr(online::KEY_LOAD_CREATE) + name;
    else if (state == "Matchmaking")
        text = Tr(online::KEY_LOAD_MATCH);
    else if (state == "Match Found")
        text = Tr(online::KEY_LOAD_FOUND) + name;
    else if (state == "Join")
        text = Tr(online::KEY_LOAD_JOIN) + name;
    else if (state == REGION_BANNER)
    {
        text = Tr(online::KEY_CONNECT_REGION);
        if (const std::string key = RegionKey(name); !key.empty())
            text += " " + Tr(key);
    }
    if (engine::GameObject* status = GetScene().Find(online::LOADING_STATUS))
        if (auto* t = status->GetComponent<engine::Text>())
            t->text = text;
}

void OnlineMenuManager::JoinRoom(engine::GameObject& roomBtn)
{
    engine::GameObject* title = roomBtn.FindChild(online::ROW_TITLE);
    auto* titleText = title ? title->GetComponent<engine::Text>() : nullptr;
    if (!titleText)
        return;
    // Rows and rooms may not line up (removed rooms have no row): the row's own name decides.
    const std::string name = titleText->text;
    // A row whose room has left the list finds no match, and neither a join nor a banner follows.
    for (const net::RoomInfo& room : roomList)
        if (room.name == name && !room.removedFromList)
        {
            LoadGameSettings(room);
            if (net::Client* client = Net())
                (void)client->JoinRoom(name);
            LoadBanner("Match Found", name, false);
            return;
        }
}

// ---------------------------------------------------------------- input listener

void OnlineMenuManager::JoysticLeft()
{
    // One push changes one value: the flag drops here and JoysticHorizontalNeutral raises it
    // again. Left and right share it, so swinging straight across without passing neutral counts
    // once.
    if (Shown(optionsScreen) && navigationHorizontalAvailable)
    {
        ChangeValues("left");
        navigationHorizontalAvailable = false;
    }
}

void OnlineMenuManager::JoysticRight()
{
    if (Shown(optionsScreen) && navigationHorizontalAvailable)
    {
        ChangeValues("right");
        navigationHorizontalAvailable = false;
    }
}

void OnlineMenuManager::JoysticHorizontalNeutral()
{
    navigationHorizontalAvailable = true;
}

void OnlineMenuManager::RepairButtonUp()
{
    const engine::EventSystem* events = engine::EventSystem::Current(Instance());
    const engine::GameObject* selected = events ? events->CurrentSelectedGameObject() : nullptr;
    engine::Log::Info(TAG,
                      "RepairButtonUp  : " + std::to_string(static_cast<int>(GameSettings::Of(Instance()).GameStatus)) +
                          " " + (selected ? selected->Name() : std::string()));
}

void OnlineMenuManager::OptionsButtonUp()
{
    if (!backCompleted)
        PowerStackButtonUp();
}

// Finds the back button by name, not by screen: it climbs from the selected object to its topmost
// parent and searches the tree below. The first usable button whose name contains "Back", or
// equals BTN_DISCONNECT, is pressed as if clicked. With nothing selected there is no tree to
// search and the press is ignored.
void OnlineMenuManager::PowerStackButtonUp()
{
    if (backCompleted)
        return;
    const engine::EventSystem* events = engine::EventSystem::Current(Instance());
    engine::GameObject* selected = events ? events->CurrentSelectedGameObject() : nullptr;
    if (!selected)
        return;
    StartRoutine(RefreshBack(BACK_HOLD_SECONDS));
    engine::GameObject* root = selected;
    while (root->Parent())
        root = root->Parent();
    for (engine::Selectable* s : root->GetComponentsInChildren<engine::Selectable>(false))
    {
        const std::string& name = s->GetObject().Name();
        if (name.find("Back") == std::string::npos && name != online::BTN_DISCONNECT)
            continue;
        // A name match that isn't a Button, or is disabled, is passed over and the search goes on,
        // so a greyed-out back button doesn't block another one.
        if (auto* button = dynamic_cast<engine::Button*>(s); button && button->IsInteractable())
        {
            button->onClick.Invoke();
            // Raised only once a button was pressed; a try that found none can be repeated at
            // once.
            backCompleted = true;
            return;
        }
    }
}

} // namespace game
