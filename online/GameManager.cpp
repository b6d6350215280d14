/*
 * Opens and runs an online match, with the room's master deciding and the other clients following
 * its messages. OnCreate finds the scene's helpers, registers the message handlers, then calls
 * LoadGameSettings, which picks or requests the map and loads the rules of the room's mode.
 * LoadUniqueMap adapts the scene to a map, on the master by a direct call and elsewhere through a
 * message. OnStart announces the starting limits and the local player and chooses a ship; OnUpdate
 * drives the timers and repeats the map request until a number is known. The map number lives in a
 * service of the game instance, and the mode in GameSettings, where IsGoldRun and IsTdm read it.
 */
#include "online/GameManager.h"

#include "core/GameConfigurationManager.h"
#include "core/GameGenericMethods.h"
#include "core/GameSettings.h"
#include "core/HealthController.h"
#include "core/MatchPresence.h"
#include "core/UpgradableShipDefinition.h"
#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/render/TargetGroup.h"
#include "engine/services/Localisation.h"
#include "engine/services/Random.h"
#include "engine/services/Resources.h"
#include "engine/ui/Text.h"
#include "input/InputManagerListener.h"
#include "net/Client.h"
#include "net/NetworkView.h"
#include "online/ConnectedPlayer.h"
#include "online/MapOnlineConfig.h"
#include "online/OnlineNames.h"
#include "online/OnlineText.h"
#include "online/ScoreManager.h"
#include "online_ship/OnlineShip.h"
#include "online_ship/OnlineUIController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace game
{
namespace
{

using online_text::Replaced;

constexpr const char* TAG = "match";
constexpr const char* TAG_RESPAWN = "Respawn";
constexpr const char* TAG_GOLD_BANK = "GoldBank";
constexpr const char* FFA_LIMITS = "Goals/FFALimits";
constexpr const char* GNR_LIMITS = "Goals/GNRLimits";
constexpr const char* TDM_LIMITS = "Goals/TDMLimits";
constexpr float FEED_SECONDS = 3.0f;
constexpr float POP_FX_SECONDS = 3.0f;
// Starting score of each spawn point, so distances of 999 and more count as equal.
constexpr int SPAWN_SCORE_CAP = 999;
// Used when the room has a time property that is not an integer; a room without the property keeps
// the value timeForWin already has.
constexpr int GOLD_RUN_FALLBACK_SECONDS = 120;
constexpr int LIMIT_FALLBACK = 3;

using H = OnlineUIController;

// Team turrets stand only in team matches; elsewhere they are switched off and shrunk away.
void ShowTurrets(std::initializer_list<engine::Handle<engine::GameObject>> groups, bool shown)
{
    for (const auto& turrets : groups)
        if (engine::GameObject* t = turrets.Get())
        {
            t->SetActive(shown);
            t->GetTransform().SetLocalScale(shown ? engine::Vec2{1.0f, 1.0f} : engine::Vec2{0.0f, 0.0f});
        }
}

// Separates two failures: a missing key gives present = false, while a key holding another type
// gives present = true with no value. Callers keep their defaults in the first case and use a
// fallback in the second.
std::optional<int32_t> IntProperty(const net::Properties& props, const char* key, bool& present)
{
    const auto it = props.find(key);
    present = it != props.end();
    if (!present)
        return std::nullopt;
    // get_if matches the stored type exactly, so a number stored as a string is not converted and
    // counts as having no value.
    if (const auto* i = std::get_if<int32_t>(&it->second))
        return *i;
    return std::nullopt;
}

// Returns an empty string both for a missing key and for a value that is neither int32_t nor
// string.
std::string Printed(const net::Properties& props, const char* key)
{
    const auto it = props.find(key);
    if (it == props.end())
        return {};
    if (const auto* i = std::get_if<int32_t>(&it->second))
        return std::to_string(*i);
    if (const auto* s = std::get_if<std::string>(&it->second))
        return *s;
    return {};
}

} // namespace

// ---------------------------------------------------------------- statics

GameManager* GameManager::instance(engine::GameInstance& game)
{
    const MatchPresence* presence = game.FindService<MatchPresence>();
    // Null when no presence service exists, and also when the registered manager is not a
    // GameManager, so callers must check the result.
    return presence ? dynamic_cast<GameManager*>(presence->Manager()) : nullptr;
}

// Hands out a reference, so callers both read and assign through it. The value belongs to the game
// instance, not to this object, and starts at 0, which the code treats as no map known yet.
int& GameManager::mapNumber(engine::GameInstance& game)
{
    struct Holder
    {
        int number = 0;
    };
    return game.Service<Holder>().number;
}

const std::vector<std::string>& GameManager::mapsText()
{
    // Indexed by map number: entry 0 is the random choice and entries 1 to 6 are real maps. Adding
    // a map also means widening the range check and the random draw in LoadGameSettings.
    static const std::vector<std::string> names = {"Random",         "Begginer's Creek", "Sharks' Den",   "Dark Bay",
                                                   "Mystery Freeze", "Sneaky mussel",    "Twin Crescents"};
    return names;
}

// Scores each point by the distance to its nearest ship and takes the highest score. With one ship
// at (0,0), the points (3,4) and (30,40) score 5 and 50, so the second is chosen.
engine::Vec2 GameManager::GetSpawnPoint(const std::vector<std::optional<engine::Vec2>>& points,
                                        const std::vector<engine::Vec2>& ships, engine::Random& random)
{
    std::vector<engine::Vec2> usable;
    for (const auto& p : points)
        if (p)
            usable.push_back(*p);
    // With no usable point the result is a default Vec2, which a caller cannot tell from a real
    // point at that position.
    if (usable.empty())
        return {};
    // With no ships to avoid, any point will do. The upper bound of Range is used as exclusive, so
    // the index stays below size().
    if (ships.empty())
        return usable[static_cast<std::size_t>(random.Range(0, static_cast<int>(usable.size())))];
    // The strict comparison with best means that a tie keeps the earlier point, and that a point
    // whose nearest ship is less than one unit away scores 0 and is not chosen.
    int best = 0;
    std::optional<engine::Vec2> chosen;
    for (const engine::Vec2& point : usable)
    {
        int score = SPAWN_SCORE_CAP;
        for (const engine::Vec2& ship : ships)
        {
            const float d = engine::Vec2::Distance(point, ship);
            if (d < static_cast<float>(score))
                score = static_cast<int>(d);
        }
        if (score > best)
        {
            best = score;
            chosen = point;
        }
    }
    // Reached without a choice when every point scored 0; the result is then the same default Vec2
    // as for an empty list.
    return chosen.value_or(engine::Vec2{});
}

// Takes the angle between the two vectors, 0 to 180 degrees, and turns it by half a circle. For
// (1,0) and (0,1) the angle is 90 and the heading 270. The angle has no sign, so mirrored ship
// positions give the same heading.
float GameManager::SpawnHeading(engine::Vec2 mapCenter, engine::Vec2 shipPoint)
{
    float angle = 0.0f;
    const float lengths = mapCenter.Length() * shipPoint.Length();
    // A vector of nearly no length has no direction, and dividing by it would spoil the cosine;
    // the angle then stays 0 and the heading is 180.
    if (lengths >= 1e-15f)
    {
        // Rounding can push the quotient slightly past 1 or -1, where acos returns NaN, hence the
        // clamp.
        const float cosine = std::clamp(engine::Vec2::Dot(mapCenter, shipPoint) / lengths, -1.0f, 1.0f);
        angle = std::acos(cosine) * engine::RAD2DEG;
    }
    float heading = angle + 180.0f;
    while (heading < 0.0f)
        heading += 360.0f;
    while (heading > 360.0f)
        heading -= 360.0f;
    return heading;
}

// ---------------------------------------------------------------- helpers

net::NetworkView* GameManager::View() const
{
    return GetComponent<net::NetworkView>();
}

// True without a client or outside a room as well, so a match played locally runs the deciding
// side itself.
bool GameManager::IsMaster() const
{
    const net::Client* client = net::Client::Of(Instance());
    return !client || !client->InRoom() || client->IsMasterClient();
}

bool GameManager::FromMaster(const net::RpcInfo& info) const
{
    return info.sender.isMaster;
}

// ---------------------------------------------------------------- scene opening

void GameManager::OnCreate()
{
    engine::GameInstance& g = Instance();
    // Registering is what lets the static instance() find this manager.
    MatchPresence::Of(g).Register(*this);
    if (engine::GameObject* canvas = GetScene().FindWithTag("Canvas"))
        uiControl = canvas->GetComponent<OnlineUIController>();
    redPlayerSpawners.assign(4, {});
    blackPlayerSpawners.assign(4, {});
    redTurrets = GetScene().Find("RedTurrets");
    blackTurrets = GetScene().Find("BlackTurrets");
    net::Client* client = net::Client::Of(g);
    if (client)
    {
        client->AddListener(*this);
        // The master opens the room to joiners unless it is full: 3 of 4 players opens it, 4 of 4
        // closes it.
        if (client->IsMasterClient())
            (void)client->SetRoomOpen(client->RoomPlayerCount() != client->RoomMaxPlayers());
        // Kept as a member because OnStart announces this player to the score and player lists.
        // Without a client it keeps its default values.
        localNetworkPlayer = client->LocalPlayer();
    }
    GameConfigurationManager::Of(g).ReloadData();
    if (engine::GameObject* score = GetScene().Find(ScoreManager::OBJECT_NAME))
        sm = score->GetComponent<ScoreManager>();
    if (engine::GameObject* players = GetScene().Find(ConnectedPlayer::OBJECT_NAME))
        connectedPlayer = players->GetComponent<ConnectedPlayer>();
    if (InputManagerListener* input = InputManagerListener::FindInstance(g))
    {
        // The input listener keeps this callback, so it captures a handle and checks it rather
        // than relying on this manager still existing.
        engine::Handle<GameManager> self(this);
        input->SetMatchChat(*this,
                            [self]
                            {
                                if (GameManager* gm = self.Get())
                                    gm->DisplayChat();
                            });
    }

    // The handlers are registered before LoadGameSettings runs at the end, because that call
    // already sends messages such as GetMapNumber, whose answer arrives through SendMapNumber.
    if (net::NetworkView* view = View())
    {
        view->On<int>(
            "LoadUniqueMap",
            [this](const net::RpcInfo& info, int n)
            {
                if (FromMaster(info))
                    LoadUniqueMap(n);
            },
            this);
        view->On<>(
            "GetMapNumber",
            [this](const net::RpcInfo&)
            {
                // The answer goes to every client, not just the one that asked; those that already
                // know their map ignore it in SendMapNumber.
                if (IsMaster())
                    if (net::NetworkView* v = View())
                        v->Rpc("SendMapNumber", net::Target::All, mapNumber(Instance()));
            },
            this);
        view->On<int>(
            "SendMapNumber",
            [this](const net::RpcInfo& info, int n)
            {
                // Accepted only while no number is known, so a late or repeated answer cannot
                // replace the current one. A real change of map comes through LoadUniqueMap.
                if (FromMaster(info) && mapNumber(Instance()) <= 0)
                    mapNumber(Instance()) = n;
            },
            this);
        view->On<std::string>(
            "AskForSpawn",
            [this](const net::RpcInfo& info, std::string userId)
            {
                // Each player asks for its own ship only.
                if (IsMaster() && userId == info.sender.userId)
                    Grant(userId, playerSpawners);
            },
            this);
        view->On<std::string, int>(
            "AskForTeamSpawn",
            [this](const net::RpcInfo& info, std::string userId, int team)
            {
                // Team 1 uses the black points; every other team value falls to red.
                if (IsMaster() && userId == info.sender.userId)
                    Grant(userId, team == 1 ? blackPlayerSpawners : redPlayerSpawners);
            },
            this);
        view->On<std::string, float, float>(
            "SpawnGranted",
            [this](const net::RpcInfo& info, std::string userId, float x, float y)
            {
                if (FromMaster(info))
                    SpawnGranted(userId, x, y);
            },
            this);
        view->On<engine::Vec2>(
            "PopSpawnFx",
            [this](const net::RpcInfo&, engine::Vec2 at)
            {
                // The effect is optional: without a name or template the message does nothing.
                // Otherwise each receiver creates its own copy and removes it after
                // POP_FX_SECONDS.
                if (ShipPopFx.empty() || !Instance().GetResources().HasTemplate(ShipPopFx))
                    return;
                if (engine::GameObject* fx = GetScene().Instantiate(ShipPopFx, at))
                    GetScene().Destroy(*fx, POP_FX_SECONDS);
            },
            this);
        view->On<int>(
            "DisplayFFAInformationForWin",
            [this](const net::RpcInfo& info, int kills)
            {
                if (FromMaster(info))
                    DisplayFFAInformationForWin(kills);
            },
            this);
        view->On<int, int>(
            "DisplayTDMInformationForWin",
            [this](const net::RpcInfo& info, int d1, int d2)
            {
                if (FromMaster(info))
                    DisplayTDMInformationForWin(d1, d2);
            },
            this);
        view->On<float, int>(
            "DisplayGoldenRunInformationForWin",
            [this](const net::RpcInfo& info, float start, int seconds)
            {
                if (FromMaster(info))
                    DisplayGoldenRunInformationForWin(start, seconds);
            },
            this);
        view->On<std::string>(
            "Victory",
            [this](const net::RpcInfo& info, std::string who)
            {
                if (FromMaster(info))
                    Victory(who);
            },
            this);
        view->On<int>(
            "SendRoomStatus",
            [this](const net::RpcInfo& info, int status)
            {
                // The number is checked against the enum's range before the cast, with None as the
                // highest accepted value, so an unknown status is dropped.
                if (FromMaster(info) && status >= 0 && status <= static_cast<int>(GameStatus::None))
                    SendRoomStatus(static_cast<GameStatus>(status));
            },
            this);
        view->On<std::string>(
            "LeaveRoom",
            [this](const net::RpcInfo& info, std::string userId)
            {
                // A player takes only itself out of the lists.
                if (!IsMaster() || userId != info.sender.userId)
                    return;
                RemoveFromLists(userId);
            },
            this);
        view->On<std::string>(
            "KickPlayerINRoomList",
            [this](const net::RpcInfo& info, std::string userId)
            {
                // A kick counts only when it comes from the master, in a gold run, and names
                // someone other than the master.
                if (FromMaster(info) && IsGoldRun() && info.sender.userId != userId)
                    KickPlayerINRoomList(userId);
            },
            this);
    }
    LoadGameSettings();
    if (OnlineUIController* hud = uiControl.Get())
        H::SetText(hud->victoryText, "");
}

void GameManager::OnDestroy(engine::DestroyReason)
{
    // Undoes the AddListener in OnCreate, so the client does not go on calling a destroyed
    // manager.
    if (net::Client* client = net::Client::Of(Instance()))
        client->RemoveListener(*this);
}

// Settles the map first, then the mode. The master places the map itself, while other clients ask
// for its number if none has arrived. A mode string that is not recognised is only logged and
// leaves the earlier mode settings in place.
void GameManager::LoadGameSettings()
{
    engine::GameInstance& g = Instance();
    GameSettings& settings = GameSettings::Of(g);
    settings.GameMode = GameMode::OnlineMode;
    OnlineUIController* hud = uiControl.Get();
    if (hud)
    {
        H::Show(hud->infoModePanel, true);
        if (engine::GameObject* panel = hud->infoModePanel.Get())
            GameGenericMethods::SelectGameObject(panel);
    }
    net::Client* client = net::Client::Of(g);
    const net::Properties props = client ? client->RoomProperties() : net::Properties{};
    if (IsMaster())
    {
        bool present = false;
        const auto map = IntProperty(props, online::PROP_MAP, present);
        // A map property of the wrong type becomes 0, which the range check below turns into a
        // random map from 1 to 6. Without the property, a number already set is kept if it is in
        // range.
        if (present)
            mapNumber(g) = map.value_or(0);
        // A room that names no real map (a quick room, a bad value) still gets a sea to sail.
        if (mapNumber(g) < 1 || mapNumber(g) > 6)
            mapNumber(g) = g.GetRandom().Range(1, 7);
        InstantiateMap();
    }
    else
    {
        bool present = false;
        const auto gold = IntProperty(props, online::PROP_GOLD_ON_START, present);
        // Clients other than the master take the starting gold from the room; a missing or
        // non-integer property means 0.
        GameConfigurationManager::Of(g).GoldOnStart = gold.value_or(0);
        engine::Log::Info(TAG, "GoldOnStart " + std::to_string(gold.value_or(0)));
        if (mapNumber(g) <= 0 && View())
        {
            View()->Rpc("GetMapNumber", net::Target::MasterClient);
            ++mapQueriesSent;
            // Starts the waiting time, so OnUpdate does not repeat the request on the very next
            // frame.
            mapQueryCooldown_ = MAP_QUERY_FRAMES;
        }
    }
    // A missing mode property and one of an unusable type both print as empty, so both lead to
    // free-for-all.
    const std::string mode = Printed(props, online::PROP_MODE);
    // A room without a mode (a quick room) plays free-for-all.
    if (mode == online::MODE_FFA || mode.empty())
        LoadFFASettings();
    else if (mode == online::MODE_GOLDEN_RUN)
        LoadGoldenRunSettings();
    else if (mode == online::MODE_TDM)
        LoadTDMSettings();
    else
        engine::Log::Info(TAG, "LoadNoneSettings");
}

void GameManager::InstantiateMap()
{
    engine::GameInstance& g = Instance();
    net::Client* client = net::Client::Of(g);
    const int n = mapNumber(g);
    // The number is appended to the prefix, so map 3 loads the template whose path ends in 3.
    const std::string path = MAP_TEMPLATE_PREFIX + std::to_string(n);
    engine::GameObject* map = client ? client->Instantiate(path, {}, 0.0f) : GetScene().Instantiate(path);
    if (!map)
    {
        engine::Log::Error(TAG, "no map template " + path);
        return;
    }
    // Must be set before LoadUniqueMap, which reads the map's configuration and looks for its
    // turrets through this handle.
    CurrentMap = map;
    LoadUniqueMap(n);
    // The others receive just the number and run LoadUniqueMap with it; this client has already
    // done so directly and is left out of the targets.
    if (net::NetworkView* view = View())
        view->Rpc("LoadUniqueMap", net::Target::OthersBuffered, n);
    // The index is not checked here, so the number must lie between 0 and 6. LoadGameSettings
    // ensures 1 to 6 before it calls this method.
    GameConfigurationManager::Of(g).GameMap = mapsText()[static_cast<std::size_t>(n)];
}

// Looks the display up by name under VictoryLimit, so InstantiateLimits must have placed it first.
// If any object on the way is missing, the text is silently left alone.
void GameManager::SetLimitText(const char* display, const std::string& text)
{
    OnlineUIController* hud = uiControl.Get();
    engine::GameObject* road = hud ? hud->VictoryRoadPanel.Get() : nullptr;
    engine::GameObject* limit = road ? road->FindChild(std::string("VictoryLimit/") + display) : nullptr;
    if (auto* t = limit ? limit->GetComponentInChildren<engine::Text>(true) : nullptr)
        t->text = text;
}

void GameManager::InstantiateLimits(const char* path, bool atLimitChild)
{
    OnlineUIController* hud = uiControl.Get();
    engine::GameObject* road = hud ? hud->VictoryRoadPanel.Get() : nullptr;
    engine::GameObject* limit = road ? road->FindChild("VictoryLimit") : nullptr;
    if (!limit || !Instance().GetResources().HasTemplate(path))
        return;
    // Each client shows its own display; nothing about it needs to travel.
    if (engine::GameObject* display = GetScene().Instantiate(path, {}, 0.0f, limit))
    {
        (void)atLimitChild; // the display fills the limit box whichever mode placed it
        // Position and scale are relative to the parent, so this puts the display at the limit
        // box's own origin at normal size.
        display->GetTransform().SetLocalPosition({});
        display->GetTransform().SetLocalScale({1.0f, 1.0f});
    }
}

void GameManager::LoadFFASettings()
{
    engine::GameInstance& g = Instance();
    GameSettings& settings = GameSettings::Of(g);
    settings.GameStatus = GameStatus::waitingForSpawn;
    settings.OnlineMode = OnlineMode::FFA;
    // Placed before SetLimitText below, which searches for the created copy under its "(Clone)"
    // name.
    InstantiateLimits(FFA_LIMITS, true);
    const net::Client* client = net::Client::Of(g);
    const net::Properties props = client ? client->RoomProperties() : net::Properties{};
    bool present = false;
    const auto kills = IntProperty(props, online::PROP_KILLS, present);
    // Without the property killsToWin keeps its present value; a property of the wrong type gives
    // LIMIT_FALLBACK, that is 3.
    if (present)
        killsToWin = kills.value_or(LIMIT_FALLBACK);
    OnlineUIController* hud = uiControl.Get();
    if (hud)
        H::SetText(hud->scoreboardTitle, Replaced(g.Service<engine::Localisation>().Text("Multi.ScoreboardKills"),
                                                  "##killNbr##", Printed(props, online::PROP_KILLS)));
    // A joiner shows the whole limit until the master's next check says otherwise.
    SetLimitText("FFALimits(Clone)", std::to_string(killsToWin));
    ShowTurrets({redTurrets, blackTurrets}, false); // the master's map may stand already
    DisplayInfosPanel("FFA");
}

void GameManager::LoadGoldenRunSettings()
{
    engine::GameInstance& g = Instance();
    GameSettings& settings = GameSettings::Of(g);
    settings.GameStatus = GameStatus::waitingForSpawn;
    settings.OnlineMode = OnlineMode::GoldenRun;
    InstantiateLimits(GNR_LIMITS, false);
    OnlineUIController* hud = uiControl.Get();
    if (hud)
        H::Show(hud->chatPanel, false);
    const net::Client* client = net::Client::Of(g);
    const net::Properties props = client ? client->RoomProperties() : net::Properties{};
    bool present = false;
    const auto minutes = IntProperty(props, online::PROP_TIME, present);
    // The room gives minutes and the match counts seconds, so 5 becomes 300. The fallback is
    // already in seconds and is not multiplied.
    if (present)
        timeForWin = minutes ? *minutes * 60 : GOLD_RUN_FALLBACK_SECONDS;
    if (hud)
        H::SetText(hud->scoreboardTitle, g.Service<engine::Localisation>().Text("Multi.Scoreboard"));
    ShowTurrets({redTurrets, blackTurrets}, false); // the master's map may stand already
    DisplayInfosPanel("GnR");
}

void GameManager::LoadTDMSettings()
{
    engine::GameInstance& g = Instance();
    GameSettings& settings = GameSettings::Of(g);
    settings.GameStatus = GameStatus::waitingForSpawn;
    settings.OnlineMode = OnlineMode::TDM;
    InstantiateLimits(TDM_LIMITS, false);
    const net::Client* client = net::Client::Of(g);
    const net::Properties props = client ? client->RoomProperties() : net::Properties{};
    bool present = false;
    // Team matches read the same room property as free-for-all does for kills, but use it as the
    // number of ship spawns.
    const auto tickets = IntProperty(props, online::PROP_KILLS, present);
    if (present)
        shipSpawnNumber = tickets.value_or(LIMIT_FALLBACK);
    if (OnlineUIController* hud = uiControl.Get())
        H::SetText(hud->scoreboardTitle, Replaced(g.Service<engine::Localisation>().Text("Multi.ScoreboardKills"),
                                                  "##killNbr##", Printed(props, online::PROP_KILLS)));
    ShowTurrets({redTurrets, blackTurrets}, true); // the master's map may stand already
    DisplayInfosPanel("TDM");
}

void GameManager::DisplayInfosPanel(const std::string& mode)
{
    OnlineUIController* hud = uiControl.Get();
    if (!hud)
        return;
    // All three are hidden first, so at most one of them stays visible, and an unknown mode shows
    // none.
    H::Show(hud->FFAInfos, false);
    H::Show(hud->GoldenRunInfos, false);
    H::Show(hud->TDMInfos, false);
    const engine::Handle<engine::GameObject>* panel = mode == "FFA"   ? &hud->FFAInfos
                                                      : mode == "GnR" ? &hud->GoldenRunInfos
                                                      : mode == "TDM" ? &hud->TDMInfos
                                                                      : nullptr;
    if (!panel)
        return;
    H::Show(*panel, true);
    if (engine::GameObject* o = panel->Get())
        GameGenericMethods::SelectGameObject(o);
}

void GameManager::LoadUniqueMap(int newMapNumber)
{
    engine::GameInstance& g = Instance();
    // Gold drops of an earlier map go.
    if (engine::GameObject* handler = GetScene().Find("GoldDropHandler"))
        for (engine::GameObject* drop : handler->Children())
            if (!drop->IsDestroyed())
                GetScene().Destroy(*drop);
    // Once this is above 0, OnUpdate stops asking the master for a number.
    mapNumber(g) = newMapNumber;
    engine::Log::Info(TAG, "Current map : " + std::to_string(newMapNumber));
    // Team points are looked up again because those of an earlier map no longer apply.
    FillTeamSpawners();
    if (engine::GameObject* map = CurrentMap.Get())
        if (const auto* config = map->GetComponent<MapOnlineConfig>())
            hasMegalodon = hasMegalodon || config->megalodonOn;
    // The mode's changes to the map apply to the map that is here now, whoever made it and when.
    const OnlineMode mode = GameSettings::Of(g).OnlineMode;
    // A gold run keeps the banks but scales the bank object to zero and its parent to full size;
    // in other modes the bank is destroyed.
    for (engine::GameObject* bank : GetScene().FindAllWithTag(TAG_GOLD_BANK))
    {
        if (mode == OnlineMode::GoldenRun)
        {
            if (engine::GameObject* parent = bank->Parent())
                parent->GetTransform().SetLocalScale({1.0f, 1.0f});
            bank->GetTransform().SetLocalScale({0.0f, 0.0f});
        }
        else
            GetScene().Destroy(*bank);
    }
    // The turrets come with the map, which may stand only now.
    if (engine::GameObject* map = CurrentMap.Get())
        for (auto [group, field] : {std::pair{"RedTurrets", &redTurrets}, std::pair{"BlackTurrets", &blackTurrets}})
            if (engine::GameObject* t = map->FindChild(group))
                *field = t;
    // Comes after the handles were renewed from the current map; otherwise the change would reach
    // the turrets of an earlier one.
    ShowTurrets({redTurrets, blackTurrets}, mode == OnlineMode::TDM);
    if (OnlineUIController* hud = uiControl.Get())
    {
        hud->bufferObject = CurrentMap;
        H::Show(hud->restartGameBtn, false);
        H::Show(hud->restartGameAndRandMapBtn, false);
    }
    FetchSpawners();
}

void GameManager::FetchSpawners()
{
    // Cleared first because this runs both from LoadUniqueMap and from OnStart, and would
    // otherwise list each point twice.
    playerSpawners.clear();
    for (engine::GameObject* p : GetScene().FindAllWithTag(TAG_RESPAWN))
        playerSpawners.emplace_back(p);
    feedAnchor = GetScene().Find("FeedAnchor");
}

void GameManager::FillTeamSpawners()
{
    // Both lists have four slots whatever the map holds, so code reading them must expect empty
    // handles.
    redPlayerSpawners.assign(4, {});
    blackPlayerSpawners.assign(4, {});
    engine::GameObject* root = GetScene().Find("TeamSpawners");
    if (!root)
        return;
    std::size_t black = 0;
    std::size_t red = 0;
    // Four a side: extra points are ignored, missing ones stay empty.
    std::vector<engine::GameObject*> stack(root->Children().rbegin(), root->Children().rend());
    while (!stack.empty())
    {
        engine::GameObject* o = stack.back();
        stack.pop_back();
        // Objects are sorted by name at any depth below the root, so renaming one can move it to
        // another team. A name containing both words goes to black.
        if (o->Name().find("Black") != std::string::npos)
        {
            if (black < blackPlayerSpawners.size())
                blackPlayerSpawners[black++] = o;
        }
        else if (o->Name().find("Red") != std::string::npos)
        {
            if (red < redPlayerSpawners.size())
                redPlayerSpawners[red++] = o;
        }
        // Children are pushed in reverse because the stack gives back the last one first. Points
        // are thus visited in scene order, which decides which four fill the slots.
        for (auto it = o->Children().rbegin(); it != o->Children().rend(); ++it)
            stack.push_back(*it);
    }
}

// ---------------------------------------------------------------- frames

void GameManager::OnStart()
{
    engine::GameInstance& g = Instance();
    if (OnlineUIController* hud = uiControl.Get())
        for (const auto* panel :
             {&hud->shopBtn, &hud->ownedShopBtn, &hud->spawnPanel, &hud->pausePanel, &hud->gamePanel, &hud->shipsPanel,
              &hud->EndGamePanel, &hud->confirmPanel, &hud->scorePanel, &hud->teamScoreboardPanel, &hud->victoryPanel,
              &hud->VictoryRoadPanel, &hud->respawnUI})
            H::Show(*panel, false);
    net::NetworkView* view = View();
    // The master announces the limits to all, itself included. The values for a gold run were set
    // by LoadGoldenRunSettings during OnCreate, and any mode other than gold run or team match is
    // announced as free-for-all.
    if (IsMaster() && view)
    {
        if (IsGoldRun())
            view->Rpc("DisplayGoldenRunInformationForWin", net::Target::All, startTime, timeForWin);
        else if (IsTdm())
            view->Rpc("DisplayTDMInformationForWin", net::Target::All, 0, 0);
        else
            view->Rpc("DisplayFFAInformationForWin", net::Target::All, 0);
    }
    if (ScoreManager* s = sm.Get())
        if (auto* smView = s->GetComponent<net::NetworkView>())
            smView->Rpc("AskTeamAttribution", net::Target::MasterClient, localNetworkPlayer.userId,
                        localNetworkPlayer.actorNumber, localNetworkPlayer.nickName);
    if (ConnectedPlayer* players = connectedPlayer.Get())
    {
        // The local list is filled directly and the message goes to the others only, so the player
        // is not added here a second time.
        players->AddLocalPlayer(localNetworkPlayer.userId);
        if (auto* playersView = players->GetComponent<net::NetworkView>())
            playersView->Rpc("UpdatePlayerList", net::Target::OthersBuffered, localNetworkPlayer.userId,
                             localNetworkPlayer.nickName);
    }
    FetchSpawners();
    GameConfigurationManager& config = GameConfigurationManager::Of(g);
    // The in-game ship is reset before the choice below, which fills CurrentShipInGame again only
    // where it is empty.
    config.ReinitShipForNewGame();
    // Without a chosen ship, the first owned one whose ConditionOfUse is above 0 becomes both the
    // chosen and the in-game ship; worn-out ships are skipped.
    if (!config.CurrentShip)
        for (const auto& owned : config.ownedShipDefinitionList)
            if (owned && owned->ConditionOfUse() > 0)
            {
                config.CurrentShip = owned;
                config.CurrentShipInGame = owned;
                break;
            }
    // A guest or an empty fleet still sails: the chosen ship, else the default one.
    if (!config.CurrentShipInGame)
        config.CurrentShipInGame =
            config.CurrentShip
                ? config.CurrentShip
                : std::make_shared<UpgradableShipDefinition>(UpgradableShipDefinition::DEFAULT_SHIP_ID, 0);
    if (OnlineUIController* hud = uiControl.Get())
        H::Show(hud->shipsPanel, false);
}

void GameManager::OnUpdate(float dt)
{
    engine::GameInstance& g = Instance();
    if (IsMaster())
    {
        // These clocks advance on the master alone, so a client that takes over as master
        // continues from its own values.
        timePassed += dt;
        musicReboot += dt;
        if (musicReboot >= 5.0f)
            musicReboot = 0.0f;
    }
    if (startRespawn)
        StartRespawn(dt);
    if (startSpawn)
        StartSpawn(dt);
    // The gold run clock is checked on the master once startTime is above 0. On other clients the
    // countdown sits last in the condition, so it falls by one per frame only while the map number
    // is unknown.
    if (IsMaster() && startTime > 0.0f)
        GoldRunTimer();
    else if (!IsMaster() && mapNumber(g) <= 0 && --mapQueryCooldown_ <= 0)
    {
        // Asked again until a number comes, but not every frame: the answer goes to everyone.
        if (net::NetworkView* view = View())
        {
            view->Rpc("GetMapNumber", net::Target::MasterClient);
            ++mapQueriesSent;
        }
        // Reset even when there was no view to send through, so the next attempt waits the full
        // count again.
        mapQueryCooldown_ = MAP_QUERY_FRAMES;
    }
}

// Reads the shared settings, so the answer is meaningful only after LoadGameSettings has loaded
// the room's mode.
bool GameManager::IsGoldRun() const
{
    return GameSettings::Of(Instance()).OnlineMode == OnlineMode::GoldenRun;
}

bool GameManager::IsTdm() const
{
    return GameSettings::Of(Instance()).OnlineMode == OnlineMode::TDM;
}

} // namespace game
