// The match's end and its members: win checks, rewards, victory, room status, joins, leaves,
// the master's hand-over, kicks and leaving.
#include "core/GameConfigurationManager.h"
#include "core/GameGenericMethods.h"
#include "core/GameSettings.h"
#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/services/Localisation.h"
#include "engine/services/Random.h"
#include "engine/services/Resources.h"
#include "engine/ui/Text.h"
#include "menu/EndGameController.h"
#include "net/Client.h"
#include "net/NetworkView.h"
#include "online/ChatManager.h"
#include "online/ConnectedPlayer.h"
#include "online/GameManager.h"
#include "online/OnlineNames.h"
#include "online/OnlineText.h"
#include "online/ScoreManager.h"
#include "online_ship/OnlineShip.h"
#include "online_ship/OnlineUIController.h"

#include <algorithm>
#include <cstdio>

namespace game
{
namespace
{

// Decides when an online match is over, pays the rewards, announces the winner and keeps the room
// and player lists in step as people come and go. ScoreCheck, on kills or deaths, or GoldRunTimer,
// on the clock, finds the winner, runs TreatEndGame to rank and reward the records, then sends
// Victory to everyone. endedThisLaunch_ allows one such end until LaunchGame clears it, while
// detectWin, set by Victory, keeps later joins, leaves and master changes from reopening the room.
// The display, status, victory and kick methods are reached through RPCs, so their names and
// argument order must match the Rpc calls.
constexpr const char* TAG = "match";
constexpr const char* TAG_GOLD_BANK = "GoldBank";
constexpr float FEED_SECONDS = 3.0f;

using H = OnlineUIController;
using online_text::Replaced;

} // namespace

// ---------------------------------------------------------------- win conditions

void GameManager::ScoreCheck()
{
    // Only the master judges, from its own ScoreManager; the other clients learn the outcome
    // through the RPCs below. The refresh comes first so that the totals are read from refreshed
    // records.
    ScoreManager* s = sm.Get();
    net::NetworkView* view = View();
    if (!IsMaster() || !s || !view)
        return;
    s->RefreshStatsForAll();
    bool won = false;
    if (IsTdm())
    {
        // Deaths are summed per side, and a side loses once its total reaches shipSpawnNumber.
        // With 25 ships, black on 25 and red on 18 gives winnerTeamNumber 2 and "red". Black is
        // tested first, so red wins if both totals have reached the limit. winnerTeamNumber must
        // be set before TreatEndGame, which picks the winning records by it.
        int black = 0;
        int red = 0;
        for (const auto& p : s->playerStatsList)
            (p.currentTeamNumber == 1 ? black : red) += p.deaths;
        if (black >= shipSpawnNumber)
        {
            winnerTeamNumber = 2;
            winner = "red";
            won = true;
        }
        else if (red >= shipSpawnNumber)
        {
            winnerTeamNumber = 1;
            winner = "black";
            won = true;
        }
        // Sent on every check, won or not, so that the remaining ships on each screen follow the
        // deaths. Black goes first because the handler takes it as deaths1.
        view->Rpc("DisplayTDMInformationForWin", net::Target::All, black, red);
    }
    else if (!IsGoldRun())
    {
        // The first record in list order to reach killsToWin wins and stops the loop, so highest
        // then covers the records up to the winner, which is enough to bring the display to zero
        // or below. A gold run takes neither branch: GoldRunTimer ends it.
        int highest = 0;
        for (const auto& p : s->playerStatsList)
        {
            highest = std::max(highest, p.Kills);
            if (p.Kills >= killsToWin)
            {
                const OnlineShip* ship = s->FindShip(p.playerId);
                // The winner's name is its ship's, or its own when the ship has gone.
                winner = ship && !ship->MyName().empty() ? ship->MyName() : p.nickName;
                won = true;
                break;
            }
        }
        view->Rpc("DisplayFFAInformationForWin", net::Target::All, highest);
    }
    // One end per launch: a death reported after the end ends nothing again.
    if (won && !endedThisLaunch_)
    {
        // Set before the rewards and the RPCs, so that a check made while they run cannot start a
        // second end. TreatEndGame goes first because it sends the final records, and Victory
        // makes the clients draw their score lists.
        endedThisLaunch_ = true;
        TreatEndGame();
        view->Rpc("Victory", net::Target::All, winner);
    }
}

void GameManager::TreatEndGame()
{
    engine::GameInstance& g = Instance();
    ScoreManager* s = sm.Get();
    net::Client* client = net::Client::Of(g);
    if (!s)
        return;
    ++endsTreated;
    // A finished match is closed and hidden so that it takes no new players. The results are
    // dropped: a refused request does not hold up the rewards.
    if (client)
    {
        (void)client->SetRoomOpen(false);
        (void)client->SetRoomVisible(false);
    }
    const bool goldRun = IsGoldRun();
    // The place after this sort is the rank that divides the shares below, so the list must be in
    // order before the loop. The sort is stable: records that compare equal keep their earlier
    // order, yet still get different ranks.
    std::stable_sort(s->playerStatsList.begin(), s->playerStatsList.end(),
                     [goldRun](const auto& a, const auto& b)
                     { return ScoreManager::PlayerStats::Before(a, b, goldRun); });
    const int n = static_cast<int>(s->playerStatsList.size());
    const int B = GameConfigurationManager::Of(g).GoldGainBaseForEndGame;
    // The experience base grows with the number of records: 4 of them give 4 * 500 + 5000 = 7000.
    // G is the gold of rank 1 before any bonus, and lower ranks get a fraction of it.
    const int E = n * 500 + 5000;
    const int G = killsToWin * B;
    const bool tdm = IsTdm();
    int rank = 0;
    for (auto& p : s->playerStatsList)
    {
        const int i = ++rank;
        if (goldRun)
        {
            // In a gold run the gold reward goes to the bank, not to gold, and grows with the
            // run's length. With B at 100 and 600 seconds the share is 100 * 600 / 60 = 1000, so
            // ranks 1, 2 and 3 start from 1000, 500 and 333. Multiplying before dividing by 60
            // keeps part minutes: 90 seconds give 150, not 100.
            p.experienceGain += ScoreManager::CalculXPBonusGain(p, (B * 5) / i);
            p.goldInBank += ScoreManager::CalculXPBonusGain(p, (B * timeForWin / 60) / i);
        }
        else if (tdm && p.currentTeamNumber == winnerTeamNumber)
        {
            // The winning side gets twice the base. Experience ignores the rank, while gold is
            // divided by it, and the rank counts both teams together: a winner who stands third in
            // the whole list starts from 2 * G / 3.
            p.experienceGain += ScoreManager::CalculXPBonusGain(p, 2 * E);
            p.gold += ScoreManager::CalculXPBonusGain(p, (2 * G) / i);
        }
        else
        {
            p.experienceGain += ScoreManager::CalculXPBonusGain(p, E);
            p.gold += ScoreManager::CalculXPBonusGain(p, G / i);
        }
        const int endGold = goldRun ? p.goldInBank : p.gold;
        engine::Log::Warning(TAG, "End gold: " + std::to_string(endGold));
    }
    // The loop walks a copy, so a change to playerStatsList while the RPCs go out cannot disturb
    // it. The argument order is the contract with UpdateEndGameStats; its bank field carries the
    // gold in modes without a bank.
    const std::vector<ScoreManager::PlayerStats> records = s->playerStatsList;
    if (auto* smView = s->GetComponent<net::NetworkView>())
        for (const auto& p : records)
            smView->Rpc("UpdateEndGameStats", net::Target::All, p.playerId, p.nickName, static_cast<int>(timePassed),
                        p.Kills, p.deaths, p.gold, p.health, p.armor, p.multiplicator, goldRun ? p.goldInBank : p.gold,
                        p.currentTeamNumber, p.ping, p.experienceGain);
}

void GameManager::GoldRunTimer()
{
    engine::GameInstance& g = Instance();
    if (!IsGoldRun())
        return;
    // Started at 100 with 600 seconds to play, a clock of 160.5 leaves 539.5, cut to 539. The cut
    // also means that the count reaches 0 as soon as less than one second remains.
    const int left = static_cast<int>(startTime - static_cast<float>(GetTime().time) + static_cast<float>(timeForWin));
    // The count is compared in whole seconds, so the RPC goes out when the second changes and not
    // on each call. timeToDisplay keeps the raw value, which may fall below zero; only the sent
    // one is clamped.
    if (left != timeToDisplay)
    {
        timeToDisplay = left;
        if (net::NetworkView* view = View())
            view->Rpc("DisplayGoldenRunInformationForWin", net::Target::All, startTime, std::max(left, 0));
    }
    // The run ends only while this client's status is InGame or ShopInGame. If time runs out
    // during a spawn countdown, the end waits until the status returns to one of these.
    const GameStatus status = GameSettings::Of(g).GameStatus;
    if (timeToDisplay > 0 || endedThisLaunch_ || (status != GameStatus::InGame && status != GameStatus::ShopInGame))
        return;
    ScoreManager* s = sm.Get();
    if (!s)
        return;
    endedThisLaunch_ = true;
    // The winner is whoever banked most during play, read before the end rewards fill every bank.
    int best = 0;
    // A tie above zero keeps the earlier record. While best is still 0 each record replaces the
    // one before, so bestName can hold a name although nobody banked anything; that is why the
    // Victory call tests best and sends "None".
    std::string bestName;
    for (const auto& p : s->playerStatsList)
        if (best == 0 || p.goldInBank > best)
        {
            best = p.goldInBank;
            bestName = p.nickName;
        }
    engine::Log::Info(TAG, "bestGoldInBank  : " + std::to_string(best));
    engine::Log::Info(TAG, "bestGoldInBankNickName  : " + bestName);
    TreatEndGame();
    if (net::NetworkView* view = View())
        view->Rpc("Victory", net::Target::All, best > 0 ? bestName : std::string("None"));
}

void GameManager::DisplayFFAInformationForWin(int kills)
{
    // Receives the leader's kills and shows how many are missing: with a limit of 10, a leader on
    // 7 leaves 3. The same number goes to the limit text and into the score panel's title.
    const int left = killsToWin - kills;
    SetLimitText("FFALimits(Clone)", std::to_string(left));
    if (OnlineUIController* hud = uiControl.Get())
        if (engine::GameObject* board = hud->scorePanel.Get())
            if (engine::GameObject* title = board->FindChild("Title"))
                if (auto* t = title->GetComponent<engine::Text>())
                    t->text = Replaced(Instance().Service<engine::Localisation>().Text("Multi.KillEnding"),
                                       "#KillsDisplayed#", std::to_string(left));
}

void GameManager::DisplayTDMInformationForWin(int deaths1, int deaths2)
{
    engine::Localisation& loc = Instance().Service<engine::Localisation>();
    // deaths1 is team 1, the black side. With 25 ships each, 7 and 5 deaths leave 18 and 20, shown
    // as two lines in the limit text.
    shipNumberAvaibleTeam1 = shipSpawnNumber - deaths1;
    shipNumberAvaibleTeam2 = shipSpawnNumber - deaths2;
    SetLimitText("TDMLimits(Clone)",
                 std::to_string(shipNumberAvaibleTeam1) + "\n" + std::to_string(shipNumberAvaibleTeam2));
    OnlineUIController* hud = uiControl.Get();
    // The limit text above is already updated when there is no scoreboard to fill, so leaving here
    // loses only the panel's own lines.
    engine::GameObject* board = hud ? hud->teamScoreboardPanel.Get() : nullptr;
    if (!board)
        return;
    auto set = [&](const char* path, const std::string& text)
    {
        if (engine::GameObject* o = board->FindChild(path))
            if (auto* t = o->GetComponent<engine::Text>())
                t->text = text;
    };
    // The paths speak of your team and the away team, but the first always gets black's count and
    // the second red's, whatever side the local player is on.
    const net::Client* client = net::Client::Of(Instance());
    set("RoomName", Replaced(loc.Text("Multi.TeamScoreboard"), "##RoomName##", client ? client->RoomName() : ""));
    set("Teams/YourTeam/YourHeader/YourTickets", loc.Text("Multi.BlackTeam") + std::to_string(shipNumberAvaibleTeam1));
    set("Teams/AwayTeam/AwayHeader/AwayTickets", loc.Text("Multi.RedTeam") + std::to_string(shipNumberAvaibleTeam2));
}

void GameManager::DisplayGoldenRunInformationForWin(float start, int seconds)
{
    // The master keeps its own startTime, since GoldRunTimer measures against it; the others take
    // the one sent. secondsLeft_ is kept on every client because whoever becomes master next
    // resumes the run from it.
    startTime = IsMaster() ? startTime : start;
    secondsLeft_ = seconds;
    // 125 seconds print as 2:05. The sender clamps the count at 0, so no minus sign gets into the
    // two parts.
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%d:%02d", seconds / 60, seconds % 60);
    SetLimitText("GNRLimits(Clone)", buffer);
}

void GameManager::Victory(const std::string& winnerName)
{
    engine::GameInstance& g = Instance();
    engine::Localisation& loc = g.Service<engine::Localisation>();
    // From here on the spawn countdowns return early, a ship's death no longer starts a respawn,
    // and joins and leaves no longer reopen the room. LaunchGame clears the flag.
    detectWin = true;
    net::Client* client = net::Client::Of(g);
    if (client && client->IsMasterClient())
        (void)client->SetRoomOpen(false);
    for (engine::GameObject* o : GetScene().FindAllWithTag(OnlineShip::TAG_PLAYER))
        if (auto* ship = o->GetComponent<OnlineShip>())
            ship->DisableInputs = false;
    OnlineUIController* hud = uiControl.Get();
    std::string text;
    // The compared words are those the senders use: ScoreCheck sends "black" or "red", and
    // GoldRunTimer sends "None" when no bank holds anything. Change them on both sides together.
    if (IsTdm())
        text = loc.Text(winnerName == "black" ? "Multi.BlackTeamVictory" : "Multi.RedTeamVictory");
    else if (IsGoldRun() && winnerName == "None")
        text = loc.Text("Multi.NoWinner");
    else
        text = winnerName + loc.Text("Multi.Winner");
    if (hud)
    {
        H::Show(hud->gamePanel, false);
        H::Show(hud->ownedShopBtn, false);
        H::Show(hud->victoryPanel, true);
        H::Show(hud->leaveBtn, true);
        H::SetText(hud->victoryText, text);
        if (IsTdm())
        {
            H::Show(hud->teamScoreboardPanel, true);
            hud->DisplayAndUpdateTeamsScoreList();
            // The board's title shows the result once it is known.
            if (engine::GameObject* board = hud->teamScoreboardPanel.Get())
                if (engine::GameObject* title = board->FindChild("Title"))
                    if (auto* t = title->GetComponent<engine::Text>())
                        t->text = text;
        }
        else
        {
            // Without teams the single list takes the place of the team scoreboard. It is redrawn
            // here so that it shows the records after the end rewards.
            H::Show(hud->scorePanel, true);
            hud->DisplayAndUpdateUniqueScoreList();
        }
        H::Show(hud->gamePanel, true);
        H::Show(hud->shipsPanel, false);
        H::Show(hud->confirmPanel, false);
        if (engine::GameObject* panel = hud->victoryPanel.Get())
            GameGenericMethods::SelectGameObject(panel);
        SetLimitText("FFALimits(Clone)", "");
        SetLimitText("GNRLimits(Clone)", "");
        SetLimitText("TDMLimits(Clone)", "");
    }
    // Both countdowns are dropped, so no spawn request follows the end of the match.
    startRespawn = false;
    startSpawn = false;
    // Victory runs on every client, but the master alone announces the new status, so it goes out
    // once.
    if (client && client->IsMasterClient())
        if (net::NetworkView* view = View())
            view->Rpc("SendRoomStatus", net::Target::All, static_cast<int>(GameStatus::EndGame));
    if (hud)
    {
        H::Show(hud->spawnBtn, false);
        H::Show(hud->reSpawnBtn, false);
        H::Show(hud->shopBtn, false);
        H::SetText(hud->spawnTimer, "");
    }
}

void GameManager::SendRoomStatus(GameStatus status)
{
    // settings still holds the status from before this message: the branches below compare the old
    // one with the new, so the assignment has to stay last.
    GameSettings& settings = GameSettings::Of(Instance());
    if (!IsMaster())
    {
        OnlineUIController* hud = uiControl.Get();
        if (hud && status != GameStatus::EndGame && settings.GameStatus == GameStatus::waitingForSpawn)
        {
            // A client still waiting to spawn gets the focus on the information button of its
            // mode, with free-for-all as the fallback.
            const auto& button = IsTdm()       ? hud->btn_TDMInfos
                                 : IsGoldRun() ? hud->btn_GoldenRunInfos
                                               : hud->btn_FFAInfos;
            if (engine::GameObject* b = button.Get())
                GameGenericMethods::SelectGameObject(b);
        }
        else if (hud && settings.GameStatus == GameStatus::EndGame)
            H::Show(hud->spawnBtn, false);
    }
    settings.GameStatus = status;
}

// ---------------------------------------------------------------- membership

void GameManager::Feed(const std::string& text)
{
    // The feed is optional: without a template name, or with one the resources do not know, the
    // message is dropped.
    if (feedText_Prefab.empty() || !Instance().GetResources().HasTemplate(feedText_Prefab))
        return;
    // With an anchor the line becomes its child at its position; without one it is placed at the
    // origin with no parent.
    engine::GameObject* anchor = feedAnchor.Get();
    engine::GameObject* line = GetScene().Instantiate(
        feedText_Prefab, anchor ? anchor->GetTransform().Position() : engine::Vec2{}, 0.0f, anchor);
    if (!line)
        return;
    if (auto* t = line->GetComponentInChildren<engine::Text>(true))
        t->text = text;
    // The destruction is delayed by FEED_SECONDS, so each line removes itself and no list of open
    // lines is needed.
    GetScene().Destroy(*line, FEED_SECONDS);
}

void GameManager::OnPlayerEnteredRoom(const net::Player& player)
{
    net::Client* client = net::Client::Of(Instance());
    if (client && client->IsMasterClient())
    {
        // The status is sent to everyone again so that the newcomer gets it too. The room then
        // stays open only while a place is free: 7 of 8 keeps it open, 8 of 8 closes it.
        if (net::NetworkView* view = View())
            view->Rpc("SendRoomStatus", net::Target::All, static_cast<int>(GameSettings::Of(Instance()).GameStatus));
        // A finished match takes nobody new.
        if (!detectWin)
            (void)client->SetRoomOpen(client->RoomPlayerCount() != client->RoomMaxPlayers());
    }
    Feed(player.nickName + " " + Instance().Service<engine::Localisation>().Text("Multi.PlayerJoin"));
}

void GameManager::OnPlayerLeftRoom(const net::Player& player)
{
    net::Client* client = net::Client::Of(Instance());
    if (client && client->IsMasterClient() && !detectWin)
        (void)client->SetRoomOpen(true);
    // The leaver's ship is already gone: its record is found by actor number.
    if (ScoreManager* s = sm.Get())
    {
        // The ids are gathered first because RemoveFromLists takes records out of playerStatsList,
        // which would upset a loop still running over it. Matching by actor number or user id also
        // finds a record whose playerId differs from the leaver's user id.
        std::vector<std::string> ids;
        for (const auto& p : s->playerStatsList)
            if (p.actorNumber == player.actorNumber || p.playerId == player.userId)
                ids.push_back(p.playerId);
        for (const std::string& id : ids)
            RemoveFromLists(id);
    }
    // Run for the user id as well, so that the connected-player lists are cleared even when no
    // record matched. An id may therefore be removed twice, and the removals must put up with one
    // that is already gone.
    RemoveFromLists(player.userId);
    engine::Log::Info(TAG, "player left: " + player.userId + " " + player.nickName + " master " +
                               (player.isMaster ? "yes" : "no") + " actor " + std::to_string(player.actorNumber));
    Feed(player.nickName + " " + Instance().Service<engine::Localisation>().Text("Multi.PlayerLeft"));
}

void GameManager::OnMasterClientSwitched(const net::Player& newMaster)
{
    net::Client* client = net::Client::Of(Instance());
    if (!client)
        return;
    // A client that did not take over drops its own copy of the map, because the new master
    // instantiates another for everyone. After a decided match the map stays, as the new master
    // then builds none.
    if (newMaster.actorNumber != client->LocalPlayer().actorNumber)
    {
        if (!detectWin)
            if (engine::GameObject* map = CurrentMap.Get(); map && !map->IsDestroyed())
                GetScene().Destroy(*map);
        return;
    }
    // Taking over a finished match means only keeping the room closed and hidden and logging the
    // final records. The map and the clock are left alone.
    if (detectWin)
    {
        (void)client->SetRoomOpen(false);
        (void)client->SetRoomVisible(false);
        if (ScoreManager* s = sm.Get())
            for (const auto& p : s->playerStatsList)
                engine::Log::Info(TAG, "record " + p.playerId + " " + p.nickName + " kills " + std::to_string(p.Kills) +
                                           " deaths " + std::to_string(p.deaths) + " bank " +
                                           std::to_string(p.goldInBank));
        return;
    }
    (void)client->SetRoomOpen(true);
    (void)client->SetRoomVisible(true);
    // The new master removes the map through the network client, where the others destroy their
    // copy locally, and does so before instantiating the replacement.
    if (engine::GameObject* map = CurrentMap.Get(); map && !map->IsDestroyed())
        (void)client->Destroy(*map);
    engine::GameInstance& g = Instance();
    // The number already in play is kept, so the same map returns. Only a value outside 1..6, such
    // as the -1 left by LeaveRoom, draws a new one; the upper bound of Range is exclusive, so 7 is
    // never drawn.
    if (mapNumber(g) < 1 || mapNumber(g) > 6)
        mapNumber(g) = g.GetRandom().Range(1, 7);
    const std::string path = MAP_TEMPLATE_PREFIX + std::to_string(mapNumber(g));
    if (engine::GameObject* map = client->Instantiate(path, {}, 0.0f))
        CurrentMap = map;
    // The gold run goes on for the time it had left; the old master's clock went with it.
    if (IsGoldRun() && secondsLeft_ >= 0)
    {
        startTime =
            std::max(static_cast<float>(GetTime().time) - static_cast<float>(timeForWin - secondsLeft_), 0.001f);
        // GoldRunTimer broadcasts only when its count differs from timeToDisplay, so the seconds
        // already on screen are not sent again.
        timeToDisplay = secondsLeft_;
    }
    if (net::NetworkView* view = View())
        view->Rpc("LoadUniqueMap", net::Target::AllBuffered, mapNumber(g));
    if (engine::GameObject* local = localPlayer.Get())
        if (auto* ship = local->GetComponent<OnlineShip>())
        {
            // The ship's list was filled from the map that has just been replaced, so it is built
            // again from the tagged objects, after the new map has been instantiated.
            ship->playerGoldBanks.clear();
            for (engine::GameObject* bank : GetScene().FindAllWithTag(TAG_GOLD_BANK))
                ship->playerGoldBanks.emplace_back(bank);
        }
    // "Random" sits at index 0 of mapsText, so the map number serves as the index without an
    // offset.
    GameConfigurationManager::Of(g).GameMap = mapsText()[static_cast<std::size_t>(mapNumber(g))];
}

void GameManager::OnLeftRoom()
{
    GameConfigurationManager& config = GameConfigurationManager::Of(Instance());
    // Clears what described the match before the lobby loads, so that no room name, map or friend
    // request is carried into the next one.
    config.RoomName = "None";
    config.GameMap = "None";
    config.RegionName = "None";
    config.GameState = "None";
    config.FriendRoomName = "None";
    config.IsJoiningFriend = false;
    GameSettings::Of(Instance()).GameStatus = GameStatus::None;
    Instance().Scenes().LoadScene(online::LOBBY_SCENE);
}

void GameManager::OnDisconnected(net::DisconnectCause cause)
{
    // Our own disconnect (a watchdog's, a leave) has its own way out.
    if (leaving_ || cause == net::DisconnectCause::ClientRequest)
        return;
    // The room server is gone: back to the lobby, which says so and offers the way out.
    engine::Log::Warning(TAG, std::string("room service lost in the match: ") + net::DisconnectCauseName(cause));
    // The ship's wear is recorded before the scene change, while the ScoreManager is still there.
    // Unlike OnLeftRoom, this way out leaves the room details in the configuration.
    if (ScoreManager* s = sm.Get())
        s->UpdateCurrentShipConditionOfUse();
    GameSettings::Of(Instance()).GameStatus = GameStatus::None;
    Instance().Scenes().LoadScene(online::LOBBY_SCENE);
}

void GameManager::LeaveRoom()
{
    engine::GameInstance& g = Instance();
    GameSettings::Of(g).GameStatus = GameStatus::None;
    // The wear of this match is booked first, because the choice of ship below reads
    // ConditionOfUse.
    if (ScoreManager* s = sm.Get())
        s->UpdateCurrentShipConditionOfUse();
    // Tells OnDisconnected that this departure is wanted, so a connection lost on the way out does
    // not load the lobby by that route.
    leaving_ = true;
    GameConfigurationManager& config = GameConfigurationManager::Of(g);
    if (engine::GameObject* local = localPlayer.Get())
    {
        // When the current ship is worn out, the first owned ship that still has some use left
        // becomes the one for the next match. If there is none, CurrentShipInGame stays as it was.
        if (config.CurrentShip && config.CurrentShip->ConditionOfUse() <= 0)
            for (const auto& owned : config.ownedShipDefinitionList)
                if (owned && owned->ConditionOfUse() > 0)
                {
                    config.CurrentShipInGame = owned;
                    break;
                }
        // The master is told which ship is going while this client is still in the room; after
        // client->LeaveRoom() the message could no longer be sent there.
        if (auto* ship = local->GetComponent<OnlineShip>())
            if (net::NetworkView* view = View())
                view->Rpc("LeaveRoom", net::Target::MasterClient, ship->NetWorkId());
    }
    mapNumber(g) = -1;
    if (net::Client* client = net::Client::Of(g))
        (void)client->LeaveRoom();
}

void GameManager::LeaveGame()
{
    // Opens the end panel and does not leave the room itself. Without a HUD, a panel or its
    // controller nothing happens, and the other panels stay visible.
    OnlineUIController* hud = uiControl.Get();
    engine::GameObject* panel = hud ? hud->EndGamePanel.Get() : nullptr;
    auto* end = panel ? panel->GetComponent<EndGameController>() : nullptr;
    // Opened once: a second press while the bar fills or after it would count the gain again.
    if (!end || !end->Open())
        return;
    // The leave control goes too: pressed again it would do nothing under the panel's own button.
    for (const auto* o : {&hud->respawnUI, &hud->gamePanel, &hud->victoryPanel, &hud->scorePanel,
                          &hud->teamScoreboardPanel, &hud->leaveBtn})
        H::Show(*o, false);
}

void GameManager::DisplayChat()
{
    if (engine::GameObject* chat = GetScene().Find(ChatManager::OBJECT_NAME))
        if (auto* manager = chat->GetComponent<ChatManager>())
            manager->OpenChatInput();
}

void GameManager::RemoveFromLists(const std::string& userId)
{
    // Takes one user out of the player list, the room list and the scores. Either manager may be
    // missing, and each is handled on its own.
    if (ConnectedPlayer* players = connectedPlayer.Get())
    {
        players->RemovePlayerList(userId);
        players->RemovePlayerInRoomList(userId);
    }
    if (ScoreManager* s = sm.Get())
        s->RemovePlayerScoreFromList(userId);
}

void GameManager::GenericButtonRequestTreatment(const std::string& name)
{
    // A kick request counts only from the master and only in a gold run; name is compared with
    // user ids, so it must carry one and not a nickname.
    if (!IsMaster() || !IsGoldRun())
        return;
    if (name == localNetworkPlayer.userId)
    {
        engine::Log::Info(TAG, "a master does not kick itself");
        return;
    }
    if (net::NetworkView* view = View())
        view->Rpc("KickPlayerINRoomList", net::Target::All, name);
}

void GameManager::KickPlayerINRoomList(const std::string& userId)
{
    // Every client gets the kick. The one named leaves by itself through LeaveRoom, and the others
    // take it off the room list now; its score record follows in OnPlayerLeftRoom.
    if (userId == localNetworkPlayer.userId)
        LeaveRoom();
    else if (ConnectedPlayer* players = connectedPlayer.Get())
        players->RemovePlayerInRoomList(userId);
}

} // namespace game
