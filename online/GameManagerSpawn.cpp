// The match's launch, countdowns and the spawn handshake with the master.
#include "core/GameConfigurationManager.h"
#include "core/GameGenericMethods.h"
#include "core/GameSettings.h"
#include "core/HealthController.h"
#include "core/MatchPresence.h"
#include "core/UpgradableShipDefinition.h"
#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/TargetGroup.h"
#include "engine/services/Localisation.h"
#include "engine/services/Random.h"
#include "engine/ui/Text.h"
#include "net/Client.h"
#include "net/NetworkView.h"
#include "online/ChatManager.h"
#include "online/GameManager.h"
#include "online/ScoreManager.h"
#include "online_ship/OnlineShip.h"
#include "online_ship/OnlineUIController.h"

#include <algorithm>
#include <cstdio>

namespace game
{
namespace
{

using H = OnlineUIController;

} // namespace

// ---------------------------------------------------------------- launch and spawns

void GameManager::GoToSpawnPanel()
{
    // Moves from the mode's information panel to the spawn panel and gives the spawn button the
    // focus, so that it can be pressed without a pointer. No countdown starts here; that is left
    // to PlayerReady.
    if (OnlineUIController* hud = uiControl.Get())
    {
        H::Show(hud->infoModePanel, false);
        H::Show(hud->spawnPanel, true);
        if (engine::GameObject* b = hud->spawnBtn.Get())
            GameGenericMethods::SelectGameObject(b);
    }
}

void GameManager::PlayerReady()
{
    OnlineUIController* hud = uiControl.Get();
    // Once the match is decided this only clears buttons away and launches nothing. A relaunch has
    // to call LaunchGame directly, which still needs to see detectWin set.
    if (detectWin)
    {
        if (hud)
            for (const auto* o :
                 {&hud->restartGameBtn, &hud->restartGameAndRandMapBtn, &hud->spawnPanel, &hud->shopBtn})
                H::Show(*o, false);
        return;
    }
    if (hud)
        for (const auto* o : {&hud->shopBtn, &hud->ownedShopBtn, &hud->spawnPanel, &hud->buyBtn, &hud->shipsPanel})
            H::Show(*o, false);
    LaunchGame();
}

void GameManager::LaunchGame()
{
    engine::GameInstance& g = Instance();
    if (net::Client* client = net::Client::Of(g); client && client->IsMasterClient())
        (void)client->SetRoomVisible(true);
    if (OnlineUIController* hud = uiControl.Get())
    {
        for (const auto* o :
             {&hud->spawnPanel, &hud->pausePanel, &hud->gamePanel, &hud->shopBtn, &hud->ownedShopBtn, &hud->scorePanel,
              &hud->teamScoreboardPanel, &hud->victoryPanel, &hud->VictoryRoadPanel, &hud->infoModePanel})
            H::Show(*o, false);
        H::Show(hud->respawnUI, true);
    }
    ResetStatForNewGame();
    TimeAmount = SPAWN_COUNTDOWN;
    // detectWin is read before it is cleared below. After a finished match the ship still exists,
    // so the respawn countdown runs; in any other case the first-spawn countdown does. Clearing
    // the flag earlier would send every relaunch down the second path.
    if (detectWin && localPlayer)
        startRespawn = true;
    else
        startSpawn = true;
    detectWin = false;
    // Allows ScoreCheck or GoldRunTimer to end the match once more.
    endedThisLaunch_ = false;
    // Both countdowns ask for a spawn only in this status, so it is set together with their flag.
    GameSettings::Of(g).GameStatus = GameStatus::waitingForSpawn;
    // The start of this launch on the local clock, from which GoldRunTimer counts down. The floor
    // keeps it above zero even at clock 0.
    startTime = std::max(static_cast<float>(GetTime().time), 0.001f);
    // Each client has reset its own records above; the master alone also has the ScoreManager
    // reinitialise them.
    if (IsMaster())
        if (ScoreManager* s = sm.Get())
            s->ReinitStat();
}

void GameManager::ResetStatForNewGame()
{
    // Puts the per-match numbers back to their starting values and leaves the records themselves,
    // with their ids, names and teams, in place. Experience gained is not touched here.
    ScoreManager* s = sm.Get();
    if (!s)
        return;
    for (ScoreManager::PlayerStats& p : s->playerStatsList)
    {
        p.Kills = 0;
        p.deaths = 0;
        p.health = 6;
        p.armor = 0;
        p.gold = 0;
        p.multiplicator = 0;
        p.goldInBank = 0;
        p.killsWithoutDie = 0;
    }
}

void GameManager::StartSpawn(float dt)
{
    if (detectWin)
        return;
    GameSettings& settings = GameSettings::Of(Instance());
    // The time falls whatever the status is, unlike in StartRespawn, where another status stops
    // the clock.
    TimeAmount -= dt;
    if (OnlineUIController* hud = uiControl.Get())
    {
        char buffer[32];
        // Rounded to whole seconds: 4.6 shows 5 and 0.4 already shows 0. The clamp keeps a minus
        // sign off the last frame.
        std::snprintf(buffer, sizeof buffer, "%.0f", std::max(TimeAmount, 0.0f));
        H::SetText(hud->spawnTimer, Instance().Service<engine::Localisation>().Text("Multi.Respawn") + buffer);
    }
    // If something else changed the status meanwhile, it is put back and the request waits for the
    // next call, even with the time already up.
    if (TimeAmount > 0.0f || settings.GameStatus != GameStatus::waitingForSpawn)
    {
        settings.GameStatus = GameStatus::waitingForSpawn;
        return;
    }
    // The flag is dropped right after asking, so one countdown sends one request. The ship itself
    // appears only when SpawnGranted answers.
    AskSpawn();
    startSpawn = false;
    settings.GameStatus = GameStatus::InGame;
}

void GameManager::AskSpawn()
{
    net::NetworkView* view = View();
    if (!view)
        return;
    if (IsTdm())
    {
        // Team 1 is the fallback when there is no score record for this player yet.
        int team = 1;
        if (ScoreManager* s = sm.Get())
            if (const auto* p = s->GetPlayerStatsById(localNetworkPlayer.userId))
                team = p->currentTeamNumber;
        // The request goes to the master alone, which picks the point for everybody; Grant sends
        // the answer back as SpawnGranted.
        view->Rpc("AskForTeamSpawn", net::Target::MasterClient, localNetworkPlayer.userId, team);
    }
    else
        view->Rpc("AskForSpawn", net::Target::MasterClient, localNetworkPlayer.userId);
}

void GameManager::EnableRespawn()
{
    // The time, flag and status must all be set before StartRespawn below, which returns at once
    // in any other status.
    TimeAmount = SPAWN_COUNTDOWN;
    startRespawn = true;
    GameSettings::Of(Instance()).GameStatus = GameStatus::waitingForSpawn;
    if (OnlineUIController* hud = uiControl.Get())
        H::Show(hud->respawnUI, true);
    // A step of zero seconds fills the timer and shows the buttons at once without using up time.
    // With the countdown just set to 5 seconds it cannot reach the spawn request.
    StartRespawn(0.0f);
    if (OnlineUIController* hud = uiControl.Get())
        if (engine::GameObject* b = hud->ownedShopBtn.Get())
            GameGenericMethods::SelectGameObject(b);
}

void GameManager::PlayerReadyForReSpawn()
{
    // Coming back from choosing a ship, the player returns to the waiting status, and the
    // countdown in StartRespawn goes on from the time it had left.
    GameSettings::Of(Instance()).GameStatus = GameStatus::waitingForSpawn;
    if (OnlineUIController* hud = uiControl.Get())
    {
        H::Show(hud->shipsPanel, false);
        H::Show(hud->reSpawnBtn, false);
    }
}

void GameManager::StartRespawn(float dt)
{
    GameSettings& settings = GameSettings::Of(Instance());
    // In any other status the countdown stands still and TimeAmount keeps its value; after a
    // decided match it does not run at all.
    if (settings.GameStatus != GameStatus::waitingForSpawn || detectWin)
        return;
    TimeAmount -= dt;
    OnlineUIController* hud = uiControl.Get();
    if (hud)
    {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.0f", std::max(TimeAmount, 0.0f));
        H::SetText(hud->spawnTimer, Instance().Service<engine::Localisation>().Text("Multi.Respawn") + buffer);
        for (const auto* o : {&hud->shopBtn, &hud->ownedShopBtn, &hud->chatPanel, &hud->VictoryRoadPanel})
            H::Show(*o, true);
    }
    if (TimeAmount > 0.0f)
        return;
    if (hud)
        H::Show(hud->respawnUI, false);
    // From here on the code runs once per respawn, because the flag is cleared. The ship is made
    // ready before the master's answer arrives, and SpawnGranted then moves it.
    AskSpawn();
    startRespawn = false;
    if (engine::GameObject* local = localPlayer.Get())
        if (auto* ship = local->GetComponent<OnlineShip>())
        {
            ship->EnableInputs();
            ship->IsPuttingGoldInBank = false;
            ship->IsDead = false;
            if (auto* health = local->GetComponent<HealthController>())
                health->SetPlayerCanvans(ship->playerCanvas.Get());
        }
    GameConfigurationManager& config = GameConfigurationManager::Of(Instance());
    // A ship with no use left is swapped for the one that is always available. If that one is not
    // among the owned ships, the choice stays unchanged.
    if (config.CurrentShipInGame && config.CurrentShipInGame->ConditionOfUse() < 1)
        if (auto spare = config.GetOwnedShipDefinitionById(UpgradableShipDefinition::ALWAYS_AVAILABLE_SHIP_ID))
            config.CurrentShipInGame = spare;
    if (hud)
    {
        H::Show(hud->shopBtn, false);
        H::Show(hud->ownedShopBtn, false);
    }
    settings.GameStatus = GameStatus::InGame;
}

void GameManager::Grant(const std::string& userId, const std::vector<engine::Handle<engine::GameObject>>& points)
{
    // One entry per point: a missing or resting one goes in as empty, which GetSpawnPoint skips.
    std::vector<std::optional<engine::Vec2>> where;
    // A point given out in the last seconds is resting: two ships spawning at once get two points.
    for (const auto& p : points)
        where.push_back(p && p->ActiveSelf() ? std::optional<engine::Vec2>(p->GetTransform().Position())
                                             : std::nullopt);
    // Every ship tagged as a player counts, including the asker's own when it respawns, so a point
    // near its old position is less likely to be chosen.
    std::vector<engine::Vec2> ships;
    for (engine::GameObject* s : GetScene().FindAllWithTag(OnlineShip::TAG_PLAYER))
        ships.push_back(s->GetTransform().Position());
    const engine::Vec2 at = GetSpawnPoint(where, ships, Instance().GetRandom());
    // The grant goes to all clients, and each compares the user id with its own in SpawnGranted.
    if (net::NetworkView* view = View())
        view->Rpc("SpawnGranted", net::Target::All, userId, at.x, at.y);
    // GetSpawnPoint returns a position and not an index, so the chosen point is found again by
    // distance. When the origin comes back because every point is crowded, normally none matches
    // and none is put to rest.
    for (const auto& p : points)
        if (engine::GameObject* o = p.Get(); o && engine::Vec2::Distance(o->GetTransform().Position(), at) < 1e-4f)
        {
            o->SetActive(false);
            StartRoutine(RefresSpawnPoint(p));
            break;
        }
}

engine::Routine GameManager::RefresSpawnPoint(engine::Handle<engine::GameObject> point)
{
    // The routine holds a handle and not a pointer, because the map and its points may be
    // destroyed during the three seconds of rest.
    co_await engine::WaitSeconds(SPAWN_POINT_REST);
    if (engine::GameObject* o = point.Get())
        o->SetActive(true);
}

void GameManager::SpawnGranted(const std::string& userId, float x, float y)
{
    // Every client receives every grant; only the one that asked goes on.
    if (userId != localNetworkPlayer.userId)
        return;
    const engine::Vec2 at{x, y};
    // The first grant creates the ship, and later ones move it. SpawnPlayer sets the heading
    // itself, so only the other branch calls Heading.
    if (!localPlayer)
        SpawnPlayer(at);
    else
    {
        PlayerRelocation(at);
        if (IsTdm())
        {
            int team = 1;
            if (auto* health = localPlayer->GetComponent<HealthController>())
                team = health->CurrentTeamNumber;
            PlayerRelocation(team);
        }
        // The position is read back from the ship because the team relocation may have moved it
        // away from the granted point.
        Heading(localPlayer ? localPlayer->GetTransform().Position() : at);
    }
    startSpawn = false;
    if (OnlineUIController* hud = uiControl.Get())
        H::Show(hud->respawnUI, false);
    // Creating the ship can fail, for example without a client or a prefab name. Then nothing is
    // revived or reported, and the status is left as it was.
    engine::GameObject* local = localPlayer.Get();
    if (!local)
        return;
    if (auto* shipView = local->GetComponent<net::NetworkView>())
        shipView->Rpc("Revive", net::Target::All);
    if (auto* ship = local->GetComponent<OnlineShip>())
        ship->EnableInputs();
    GameConfigurationManager& config = GameConfigurationManager::Of(Instance());
    if (config.CurrentShipInGame && config.CurrentShipInGame->ConditionOfUse() < 1)
        if (auto spare = config.GetOwnedShipDefinitionById(UpgradableShipDefinition::ALWAYS_AVAILABLE_SHIP_ID))
            config.CurrentShipInGame = spare;
    // Reported to the master after the swap above, so that the Spawn event names the ship really
    // in use.
    if (ScoreManager* s = sm.Get(); s && config.CurrentShipInGame)
        if (auto* smView = s->GetComponent<net::NetworkView>())
            smView->Rpc("CallEvent", net::Target::MasterClient, localNetworkPlayer.userId,
                        static_cast<int>(ScoreManager::Event::Spawn), config.CurrentShipInGame->GetUniqueGlobalId(),
                        config.CurrentShipInGame->EntityID());
    GameSettings::Of(Instance()).GameStatus = GameStatus::InGame;
}

void GameManager::SpawnPlayer(engine::Vec2 at)
{
    engine::GameInstance& g = Instance();
    // The effect is sent to everyone before the ship is created, and goes out even if the creation
    // then fails.
    if (net::NetworkView* view = View())
        view->Rpc("PopSpawnFx", net::Target::All, at);
    net::Client* client = net::Client::Of(g);
    if (!client || playerPrefab.empty())
        return;
    engine::GameObject* ship = client->Instantiate(playerPrefab, at, 0.0f);
    if (!ship)
        return;
    // Stored at once: a filled localPlayer makes the next grant relocate this ship instead of
    // creating a second one.
    localPlayer = ship;
    MatchPresence::Of(g).localPlayer = ship;
    if (auto* online = ship->GetComponent<OnlineShip>())
    {
        // The callbacks are kept by the ship, which may outlive this manager. They hold a handle
        // and check it on each call, so a late one finds null and not a dead pointer.
        engine::Handle<GameManager> self(this);
        online->onOwnerDeath = [self](const std::string&)
        {
            if (GameManager* gm = self.Get(); gm && !gm->detectWin)
                gm->EnableRespawn();
        };
        online->matchDecided = [self] { return self.Get() && self.Get()->detectWin; };
        // Gives the remaining time only during a respawn; a first-spawn countdown, or a manager
        // that is gone, reads as 0.
        online->respawnTimeLeft = [self]
        { return self.Get() && self.Get()->startRespawn ? self.Get()->TimeAmount : 0.0f; };
    }
    if (engine::GameObject* groupObject = GetScene().Find("CameraTargetGroup"))
        if (auto* group = groupObject->GetComponent<engine::TargetGroup>())
            group->AddMember(*ship, 1.0f, 6.0f);
    OnlineUIController* hud = uiControl.Get();
    if (hud)
        H::Show(hud->gamePanel, true);
    if (ScoreManager* s = sm.Get())
        s->GetValues();
    if (engine::GameObject* chat = GetScene().Find(ChatManager::OBJECT_NAME))
        if (auto* manager = chat->GetComponent<ChatManager>())
            manager->EnableChat();
    if (hud)
    {
        H::Show(hud->chatPanel, true);
        H::Show(hud->VictoryRoadPanel, true);
    }
    // The central column is shown in gold runs only. It is looked up by its full path under the
    // HUD object, so renaming a node on that path would leave it visible.
    if (!IsGoldRun())
        if (engine::GameObject* column =
                GetScene().Find(std::string(OnlineUIController::OBJECT_NAME) + "/GamePanel/Texts/CentralColumn"))
            column->SetActive(false);
    Heading(at);
}

void GameManager::Heading(engine::Vec2 shipPoint)
{
    engine::GameObject* local = localPlayer.Get();
    if (!local)
        return;
    if (IsTdm())
    {
        // Team 2 faces 180 degrees and everyone else 0, including a ship without health data. The
        // map's centre plays no part in team deathmatch.
        const auto* health = local->GetComponent<HealthController>();
        local->GetTransform().SetRotation(health && health->CurrentTeamNumber == 2 ? 180.0f : 0.0f);
        return;
    }
    const engine::GameObject* center = GetScene().Find("MapCenter");
    const engine::Vec2 c = center ? center->GetTransform().Position() : engine::Vec2{};
    // A centre at (0, 10) and a ship at (10, 0) are 90 degrees apart seen from the origin, which
    // gives a heading of 270. The angle has no sign, so a ship at (-10, 0) gets 270 too.
    local->GetTransform().SetRotation(SpawnHeading(c, shipPoint));
}

void GameManager::PlayerRelocation(engine::Vec2 position)
{
    // Only the effect is sent by RPC from here; the position is set on the local ship. Without a
    // ship the effect still plays.
    if (net::NetworkView* view = View())
        view->Rpc("PopSpawnFx", net::Target::All, position);
    if (engine::GameObject* local = localPlayer.Get())
        local->GetTransform().SetPosition(position);
}

void GameManager::PlayerRelocation(int team)
{
    // The team lists are filled before they are read. Team 1 uses the black points and any other
    // number the red ones.
    FillTeamSpawners();
    const auto& side = team == 1 ? blackPlayerSpawners : redPlayerSpawners;
    std::vector<engine::GameObject*> points;
    // Dead handles are left out first, so the draw below covers just the points that still exist.
    // With none left the ship stays where it is.
    for (const auto& p : side)
        if (p)
            points.push_back(p.Get());
    if (points.empty())
        return;
    // Unlike Grant, this draws at random without looking at nearby ships or resting points. Range
    // excludes its upper bound, so size() is never used as an index.
    engine::GameObject* point =
        points[static_cast<std::size_t>(Instance().GetRandom().Range(0, static_cast<int>(points.size())))];
    PlayerRelocation(point->GetTransform().Position());
}

} // namespace game
