/*
 * Keeps the score of an online match, with the master client deciding. Clients report events
 * through the "CallEvent" call; the master checks the sender with Accepts, then CallEvent changes
 * the records in playerStatsList and sends the visible results to the ships. Damage leads to Kill
 * or RockDeath, and these end in Death, which runs the win check. A record has to exist before
 * events count for a player: AskTeamAttribution announces it and UpdateScoreList creates it.
 * OnUpdate refreshes the stats, reports the ping and keeps the camera group up to date.
 */
#include "online/ScoreManager.h"

#include "core/GameConfigurationManager.h"
#include "core/GameSettings.h"
#include "core/HealthController.h"
#include "core/UpgradableShipDefinition.h"
#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/TargetGroup.h"
#include "engine/services/Localisation.h"
#include "engine/services/Random.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "net/Client.h"
#include "net/NetworkView.h"
#include "online/DisplayStats.h"
#include "online/GameManager.h"
#include "online_ship/OnlineShip.h"
#include "online_ship/OnlineUIController.h"

#include <algorithm>

namespace game
{
namespace
{

constexpr const char* TAG = "score";
constexpr const char* GOLD_DROP_HANDLER = "GoldDropHandler";
constexpr const char* GOLD_BOOST_TEMPLATE = "Bonus/GoldBoost";
// Least value of a drop: a ship sunk with 120 gold still leaves 500.
constexpr int MIN_DROP = 500;
// Multiplied by the killer's current streak, so the third kill in a row pays 3000.
constexpr int KILL_GOLD = 1000;
// Paid once for every full ratioWantedForKill kills in the victim's streak.
constexpr int BOUNTY_GOLD = 5000;
// A report beyond this is no cannon ball: it is dropped rather than sinking a ship at once.
constexpr int MAX_DAMAGE = 5000;

// Indexed by the numeric value of Event, so the order must follow the enum and BuyShip must stay
// last: EventName and the "CallEvent" handler use it as the upper bound.
const char* EVENT_NAMES[] = {"Victory",
                             "Kill",
                             "KillMultiFragger",
                             "Death",
                             "RockDeath",
                             "MegalodonDeath",
                             "Spawn",
                             "Repair",
                             "TakeArmor",
                             "AdrenalineChoirs",
                             "AdrenalineChoirsEnd",
                             "BotBullet",
                             "ShootBulletOn",
                             "TakeLandDamage",
                             "TakeBoatDamage",
                             "Capture",
                             "RetrieveTreasure",
                             "CaptureTreasure",
                             "DiscoverTreasure",
                             "PickTreasure",
                             "PutTreasureInBank",
                             "BuyShip"};

} // namespace

const char* ScoreManager::EventName(Event evt)
{
    const int i = static_cast<int>(evt);
    return i >= 0 && i <= static_cast<int>(Event::BuyShip) ? EVENT_NAMES[i] : "Unknown";
}

ScoreManager::PlayerStats::PlayerStats(std::string id, int actor, std::string nick, int kills, int deathCount, int hp,
                                       int arm)
    : playerId(std::move(id)), actorNumber(actor), nickName(std::move(nick)), Kills(kills), deaths(deathCount),
      health(hp), armor(arm)
{
}

// Sorts the highest first. Equal scores are not before each other, which a sort comparison needs.
bool ScoreManager::PlayerStats::Before(const PlayerStats& a, const PlayerStats& b, bool goldRun)
{
    return goldRun ? a.goldInBank > b.goldInBank : a.Kills > b.Kills;
}

// The bracket is whole-number division, so the factor moves in steps: rank 1 gives 100 / 100 = 1,
// rank 4 gives 175 / 100 = 1 and rank 5 gives 200 / 100 = 2. Calling it with an experience of 1
// returns the bare factor.
int ScoreManager::CalculXPBonusGain(const PlayerStats& stats, int experience)
{
    return experience * ((stats.bestShipRank * 25 + 75) / 100);
}

net::NetworkView* ScoreManager::View() const
{
    return GetComponent<net::NetworkView>();
}

// With no client, or outside a room, this machine counts as the master, so scoring also runs
// offline.
bool ScoreManager::IsMaster() const
{
    const net::Client* client = net::Client::Of(Instance());
    return !client || !client->InRoom() || client->IsMasterClient();
}

bool ScoreManager::goldRun() const
{
    return GameSettings::Of(Instance()).OnlineMode == OnlineMode::GoldenRun;
}

// The result points into the list, so callers edit the record itself. It must not be used after
// that player has been removed; an unknown id gives null.
ScoreManager::PlayerStats* ScoreManager::GetPlayerStatsById(const std::string& networkID)
{
    for (PlayerStats& p : playerStatsList)
        if (p.playerId == networkID)
            return &p;
    return nullptr;
}

// Returns the same purse BuyShip spends from: the bank in a gold run, the carried gold otherwise,
// and 0 for an unknown player.
int ScoreManager::GetGoldCapacityById(const std::string& userId)
{
    const PlayerStats* p = GetPlayerStatsById(userId);
    const int gold = !p ? 0 : goldRun() ? p->goldInBank : p->gold;
    engine::Log::Info(TAG, "GetGoldCapacityById  : " + std::to_string(gold));
    return gold;
}

void ScoreManager::RemovePlayerScoreFromList(const std::string& userId)
{
    std::erase_if(playerStatsList, [&](const PlayerStats& p) { return p.playerId == userId; });
    // The leader is kept by id, so it has to be cleared along with the record; Kill announces an
    // ordinary kill only while no leader is set.
    if (firstPlayer && *firstPlayer == userId)
        firstPlayer.reset();
    if (engine::GameObject* row = ScoreRow(userId, false))
        GetScene().Destroy(*row);
}

OnlineShip* ScoreManager::FindShip(const std::string& networkID) const
{
    // Without this test an empty id would match a ship whose own network id is still empty.
    if (networkID.empty())
        return nullptr;
    for (engine::GameObject* o : GetScene().FindAllWithTag(OnlineShip::TAG_PLAYER))
        if (auto* ship = o->GetComponent<OnlineShip>(); ship && ship->NetWorkId() == networkID)
            return ship;
    return nullptr;
}

std::string ScoreManager::ShipName(const std::string& id) const
{
    const OnlineShip* ship = FindShip(id);
    return ship ? ship->MyName() : std::string();
}

// ---------------------------------------------------------------- lifecycle and calls

void ScoreManager::OnCreate()
{
    // Without a network view none of the calls below is registered, and the status reset at the
    // end is skipped too.
    net::NetworkView* view = View();
    if (!view)
        return;
    view->On<std::string, int, std::string, int>(
        "CallEvent",
        [this](const net::RpcInfo& info, std::string author, int evt, std::string other, int value)
        {
            // Cleared before the tests, so after a refusal it does not keep the answer of an
            // earlier event.
            lastEventAccepted = false;
            if (!IsMaster())
                return;
            const auto e = static_cast<Event>(evt);
            // The range test comes first, so Accepts only sees values inside the enum.
            if (evt < 0 || evt > static_cast<int>(Event::BuyShip) || !Accepts(info, author, e, other))
            {
                engine::Log::Warning(TAG,
                                     "scoring event refused from actor " + std::to_string(info.sender.actorNumber));
                return;
            }
            lastEventAccepted = true;
            CallEvent(author, e, other, value);
        },
        this);
    // The actor number is taken from the sender's own info, not from the argument; the nickname
    // argument only serves when the service name is empty.
    view->On<std::string, int, std::string>(
        "AskTeamAttribution",
        [this](const net::RpcInfo& info, std::string userId, int actor, std::string nick)
        {
            // A player asks for itself only, under its own service name.
            if (IsMaster() && userId == info.sender.userId)
                AskTeamAttribution(userId, info.sender.actorNumber,
                                   info.sender.nickName.empty() ? nick : info.sender.nickName);
            (void)actor;
        },
        this);
    // The parameter order has to match the call sent by AskTeamAttribution. The two unnamed
    // integers are the zeros it sends, and they are ignored.
    view->On<std::string, int, std::string, int, int, int, int, int>(
        "UpdateScoreList",
        [this](const net::RpcInfo& info, std::string userId, int actor, std::string name, int, int, int gold, int bank,
               int team)
        {
            if (info.sender.isMaster)
                UpdateScoreList(userId, actor, name, gold, bank, team);
        },
        this);
    view->On<std::string, int, std::string, int, int, int, int, int, int, int, int, int, int, int, int>(
        "UpdateStats",
        [this](const net::RpcInfo& info, std::string id, int actor, std::string nick, int kills, int deaths, int gold,
               int health, int armor, int maxHealth, int maxArmor, int multiplier, int bank, int team, int ping, int xp)
        {
            // Stats flow from the master outwards, so a broadcast by anyone else is dropped before
            // it can overwrite a record.
            if (!info.sender.isMaster)
                return;
            OnUpdateStats(
                {actor, kills, deaths, gold, health, armor, maxHealth, maxArmor, multiplier, bank, team, ping, xp}, id,
                nick);
        },
        this);
    view->On<std::string, int>(
        "SetPingValue",
        [this](const net::RpcInfo& info, std::string id, int ping)
        {
            // Players report only their own ping, and only the master stores it; a negative value
            // becomes 0.
            if (!IsMaster() || id != info.sender.userId)
                return;
            if (PlayerStats* p = GetPlayerStatsById(id))
                p->ping = std::max(0, ping);
        },
        this);
    view->On<std::string, std::string, std::string>(
        "DisplayMajorEventMessage",
        [this](const net::RpcInfo& info, std::string p1, std::string p2, std::string message)
        {
            if (info.sender.isMaster)
                DisplayMajorEventMessage(p1, p2, message);
        },
        this);
    view->On<>(
        "EraseEventMessage",
        [this](const net::RpcInfo&)
        {
            if (engine::Text* t = eventTextDisplay.Get())
                t->text.clear();
        },
        this);
    view->On<std::string, std::string, std::string>(
        "UpdateKillListMobile",
        [this](const net::RpcInfo& info, std::string killer, std::string killed, std::string type)
        {
            if (info.sender.isMaster)
                UpdateKillListMobile(killer, killed, type);
        },
        this);
    view->On<std::string>(
        "UpdateKillListPC", [](const net::RpcInfo&, std::string) {}, this);
    RegisterResultsCalls(*view);
    // A new match starts with no upload waiting, whatever the last one left.
    scoreManagerStatus(Instance()) = ScoreManagerStatus::standBy;
}

void ScoreManager::OnStart()
{
    ratioWantedForGold = 1000;
    // Kill divides by this value, so it must not be zero.
    ratioWantedForKill = 3;
    ratioForGoldInBank = 2000;
    ratioPickTreasureEvent = 200;
    if (const net::Client* client = net::Client::Of(Instance()))
        if (engine::Text* t = roomNameDisplay.Get())
            t->text = "Room: " + client->RoomName();
}

void ScoreManager::OnUpdate(float dt)
{
    DataBaseHttpCallController::OnUpdate(dt);
    net::Client* client = net::Client::Of(Instance());
    // Counts updates, not seconds. The ping goes to the master from each client in the room, while
    // only the master refreshes the stats. Spawn also restarts this countdown.
    if (coolDownRefreshStats <= 0)
    {
        if (IsMaster())
            RefreshStatsForAll();
        if (client && client->InRoom())
            if (net::NetworkView* view = View())
                view->Rpc("SetPingValue", net::Target::MasterClient, client->LocalPlayer().userId,
                          client->RoundTripMs());
        coolDownRefreshStats = BROADCAST_FRAMES;
    }
    else
        --coolDownRefreshStats;

    // Frames the enemies within the band beside the local ship.
    const GameConfigurationManager& config = GameConfigurationManager::Of(Instance());
    if (GameManager* gm = GameManager::instance(Instance()))
        if (engine::GameObject* local = gm->localPlayer.Get())
            if (engine::GameObject* groupObject = GetScene().Find("CameraTargetGroup"))
                if (auto* group = groupObject->GetComponent<engine::TargetGroup>())
                {
                    const std::string localId = client ? client->LocalPlayer().userId : std::string();
                    for (engine::GameObject* o : GetScene().FindAllWithTag(OnlineShip::TAG_PLAYER))
                    {
                        auto* ship = o->GetComponent<OnlineShip>();
                        // The local ship is recognised by its object or by its id, so it is not
                        // added here as one of the others.
                        if (!ship || o == local || ship->NetWorkId() == localId)
                            continue;
                        const float d =
                            engine::Vec2::Distance(o->GetTransform().Position(), local->GetTransform().Position());
                        const bool member = group->FindMember(*o) >= 0;
                        // Both tests are strict. With limits of 5 and 30, a ship at 12 is added,
                        // one at 3 or 31 is removed, and one at exactly 5 or 30 stays as it is.
                        // The membership test keeps a ship from being added twice.
                        if ((d < config.DistanceMinForExcludePlayerOnTargetGroup ||
                             d > config.DistanceMaxForExcludePlayerOnTargetGroup) &&
                            member)
                            group->RemoveMember(*o);
                        else if (d > config.DistanceMinForExcludePlayerOnTargetGroup &&
                                 d < config.DistanceMaxForExcludePlayerOnTargetGroup && !member)
                            group->AddMember(*o, config.TargetGroupWeightForPlayers,
                                             config.TargetGroupRadiusForPlayers);
                    }
                }

    PollResultsAnswer(GetTime().unscaledDeltaTime);
    // Also counted in updates. The erase goes out once, on the step from 1 to 0; after that the
    // timer rests at 0. Outside a room nothing is sent.
    if (timerForEraseEventMsg > 0)
    {
        --timerForEraseEventMsg;
        if (timerForEraseEventMsg == 0)
            if (net::NetworkView* view = View(); view && client && client->InRoom())
            {
                view->Rpc("EraseEventMessage", net::Target::All);
                ++erasesSent;
            }
    }
}

// ---------------------------------------------------------------- authority

bool ScoreManager::Accepts(const net::RpcInfo& info, const std::string& author, Event evt,
                           const std::string& other) const
{
    // The master may report any event for any player; the rules below bind the other clients.
    if (info.sender.isMaster)
        return true;
    const std::string& sender = info.sender.userId;
    switch (evt)
    {
    // Hits are reported by the shooter's or the struck ship's own client.
    case Event::ShootBulletOn:
    case Event::TakeBoatDamage:
        // A ram can be reported from either side, so the sender may be the author or the one
        // struck.
        return sender == author || sender == other;
    // Everything else is about the sender's own ship.
    case Event::MegalodonDeath:
    case Event::Spawn:
    case Event::Repair:
    case Event::TakeArmor:
    case Event::AdrenalineChoirs:
    case Event::AdrenalineChoirsEnd:
    case Event::TakeLandDamage:
    case Event::PickTreasure:
    case Event::PutTreasureInBank:
    case Event::BuyShip:
        return sender == author;
    default:
        // Kills and deaths follow from the master's own damage handling, and the turrets' shots
        // are the master's.
        return false;
    }
}

// ---------------------------------------------------------------- events

void ScoreManager::CallEvent(const std::string& networkIDAuthor, Event evt, const std::string& optionnalID, int value)
{
    PlayerStats* author = GetPlayerStatsById(networkIDAuthor);
    // For a spawn the optional id holds the ship string, not a player, so the lookup would find
    // nobody; the author stands in to pass the null test below.
    PlayerStats* other = evt == Event::Spawn ? author : GetPlayerStatsById(optionnalID);
    engine::Log::Info(TAG, std::string("CallEvent ") + EventName(evt) + " " + networkIDAuthor + " " + optionnalID +
                               " " + std::to_string(playerStatsList.size()));
    // A turret is nobody's ship and has no record: its shot still hurts, and a sinking is no kill.
    if (evt == Event::BotBullet && !author && other)
        author = other;
    // Both ids must have a record, even for events that concern one ship only, such as Repair. An
    // event that arrives before the player has been announced is dropped.
    if (!author || !other)
        return;
    OnlineShip* ship = FindShip(networkIDAuthor);
    switch (evt)
    {
    case Event::BotBullet:
    case Event::ShootBulletOn:
    case Event::TakeLandDamage:
    case Event::TakeBoatDamage:
        // Refuses negative damage, which would heal. Both ends are allowed: 0 and 5000 pass, 5001
        // does not.
        if (value < 0 || value > MAX_DAMAGE)
            return;
        Damage(evt, *author, *other, value);
        break;
    case Event::Kill:
        Kill(networkIDAuthor, optionnalID);
        break;
    case Event::Death:
        // The victim is the optional id here and in RockDeath, but the author in MegalodonDeath.
        Death(optionnalID, "Normal");
        break;
    case Event::RockDeath:
        RockDeath(optionnalID);
        break;
    case Event::MegalodonDeath:
        MegalodonDeath(networkIDAuthor);
        break;
    case Event::Spawn:
        Spawn(networkIDAuthor, optionnalID);
        break;
    case Event::Repair:
        if (ship && value > 0)
            if (auto* health = ship->GetComponent<HealthController>())
                author->health = std::min(author->health + value, health->MaxHealth);
        break;
    case Event::TakeArmor:
        if (ship)
            author->armor = std::clamp(value, 0, std::max(author->maxArmor, 0));
        break;
    case Event::AdrenalineChoirs:
        // A power gives at most half the hull again, never any amount a client names.
        if (ship && value > 0)
        {
            // With a maximum of 300, a request of 200 gives 150. Health and maximum rise together,
            // on the record and for the maximum on the ship as well.
            const int extra = std::min(value, std::max(author->maxHealth, 0) / 2);
            author->health += extra;
            author->maxHealth += extra;
            if (auto* health = ship->GetComponent<HealthController>())
                health->MaxHealth += extra;
        }
        break;
    case Event::AdrenalineChoirsEnd:
        if (ship && value > 0)
        {
            // Here the value is the new maximum itself, not an amount to take off: health 420 with
            // a value of 300 ends at 300, while health 200 stays 200.
            if (auto* health = ship->GetComponent<HealthController>())
                health->MaxHealth = value;
            author->maxHealth = value;
            author->health = std::min(author->health, value);
        }
        break;
    case Event::PickTreasure:
        if (ship)
            PickTreasure(*author, value);
        break;
    case Event::PutTreasureInBank:
        if (ship)
            PutTreasureInBank(*author);
        break;
    case Event::BuyShip:
        BuyShip(*author, value);
        break;
    default:
        break;
    }
}

// Applies one hit to the victim's record and, when health runs out, decides whether somebody earns
// a kill. Armour takes a hit only when it covers it whole: armour 50 against 30 leaves 20 and full
// health, while armour 20 against 30 loses the armour and takes 30 off the health.
void ScoreManager::Damage(Event evt, PlayerStats& author, PlayerStats& victim, int d)
{
    (void)author;
    // A ship already sunk takes no more hits, so a late ball cannot score a second kill or a
    // second death.
    if (victim.health < 1)
        return;
    engine::Log::Info(TAG, std::string(EventName(evt)) + " before armor " + std::to_string(victim.armor) + " health " +
                               std::to_string(victim.health));
    if (victim.armor == 0)
        victim.health -= d;
    else if (victim.armor < d)
    {
        victim.health -= d;
        victim.armor = 0;
    }
    else
        victim.armor -= d;
    engine::Log::Info(TAG, std::string(EventName(evt)) + " after armor " + std::to_string(victim.armor) + " health " +
                               std::to_string(victim.health));
    if (victim.health > 0)
        return;
    const std::string killer = author.playerId;
    const std::string sunk = victim.playerId;
    // Only a shot or a ram by another player counts as a kill. Turret shots and land damage end in
    // RockDeath, with no killer named.
    if (evt == Event::ShootBulletOn || evt == Event::TakeBoatDamage)
    {
        if (killer == sunk)
            RockDeath(sunk); // one's own shot or ram is no kill
        else
            Kill(killer, sunk);
    }
    else
        RockDeath(sunk);
}

// Credits the killer first and sinks the victim last. The order matters: Death sets the victim's
// streak to 0, and the bounty is worked out from that streak. Without both records nothing
// happens, not even the death.
void ScoreManager::Kill(const std::string& killerId, const std::string& victimId)
{
    PlayerStats* a = GetPlayerStatsById(killerId);
    PlayerStats* v = GetPlayerStatsById(victimId);
    if (!a || !v)
        return;
    const GameConfigurationManager& config = GameConfigurationManager::Of(Instance());
    const std::string killerName = ShipName(killerId);
    const std::string victimName = ShipName(victimId);
    std::string line;
    // On mobile the sentence stays empty, and TreatDeathDisplay gets just the names and the kind
    // of death.
    if (config.appDevice != GameConfigurationManager::AppDeviceType::Mobile)
        line = killerName + " " +
               Instance().Service<engine::Localisation>().Text("Multi.Death" +
                                                               std::to_string(Instance().GetRandom().Range(1, 5))) +
               " " + victimName;
    TreatDeathDisplay(line, killerName, victimName, "Kill");
    a->Kills += 1;
    const int factor = CalculXPBonusGain(*a, 1);
    // The base gain of a kill, paid in all modes; the streak and bounty gains below come on top,
    // outside the gold run.
    a->experienceGain +=
        CalculXPBonusGain(*a, goldRun() ? config.ExperienceGainForGoldenRunKill : config.ExperienceGainForFFAKill);
    // Raised before the payout, so the first kill of a streak already counts as 1.
    a->killsWithoutDie += 1;
    if (!goldRun())
    {
        // Example: a killer reaching a streak of 2 gets 2 * 1000 gold. If the victim had a streak
        // of 7, w = 7 / 3 = 2 and the bounty adds 2 * 5000, making 12000 in all.
        const int s = a->killsWithoutDie;
        a->gold += s * KILL_GOLD;
        a->experienceGain += s * config.ExperienceGainForFFAKill * factor;
        // A wanted victim (a streak of three or more) pays a bounty to whoever sinks it.
        const int w = v->killsWithoutDie / ratioWantedForKill;
        if (w >= 1)
        {
            a->gold += w * BOUNTY_GOLD;
            a->experienceGain += config.ExperienceGainForFFAKill * w * factor * 5;
            SendMajorEventMessage(killerId, v->nickName, Event::KillMultiFragger, a->Kills);
        }
        else if (!firstPlayer)
            SendMajorEventMessage(killerId, v->nickName, Event::Kill, a->Kills);
    }
    Death(victimId, "Normal");
}

// Shared end of the sinkings: tells the ship to die, updates the victim's record and, in a gold
// run, leaves the carried gold as a drop. The text in how is passed on to the ship's "DieProcess"
// call. If the record or the ship is missing, only the win check runs.
void ScoreManager::Death(const std::string& victimId, const char* how)
{
    PlayerStats* v = GetPlayerStatsById(victimId);
    OnlineShip* ship = FindShip(victimId);
    net::Client* client = net::Client::Of(Instance());
    if (v && ship)
    {
        net::NetworkView* shipView = ship->GetComponent<net::NetworkView>();
        if (shipView)
            shipView->Rpc("DieProcess", net::Target::All, std::string(how));
        // A player alone in a gold run gets no death counted and leaves no drop, but still loses
        // the carried gold and the multiplier below.
        const bool alone = goldRun() && playerStatsList.size() == 1;
        if (!alone)
        {
            if (shipView)
                shipView->Rpc("UnSetPlayerGoldBank", net::Target::All, victimId);
            v->deaths += 1;
            v->killsWithoutDie = 0;
        }
        if (goldRun())
        {
            if (playerStatsList.size() > 1 && client)
            {
                engine::GameObject* handler = GetScene().Find(GOLD_DROP_HANDLER);
                // The drop is placed where the ship sank. PickTreasure searches only below the
                // handler, so a drop has to be its child to be found.
                if (engine::GameObject* drop =
                        client->Instantiate(GOLD_BOOST_TEMPLATE, ship->GetTransform().Position()))
                {
                    if (handler)
                        drop->SetParent(handler);
                    // The record holds the carried gold now; the ship's copy may be a broadcast old.
                    const int value = std::max(v->gold, MIN_DROP);
                    if (auto* dropView = drop->GetComponent<net::NetworkView>())
                    {
                        dropView->Rpc("SetGoldValue", net::Target::AllBuffered, value);
                        // The victim's id travels with the drop, so PickTreasure can tell a
                        // player's own gold from somebody else's.
                        dropView->Rpc("SetNetworkIdAndNickNameValue", net::Target::AllBuffered, victimId, v->nickName);
                    }
                }
            }
            // Cleared only after the drop has taken its value from the record; earlier, each drop
            // would fall back to MIN_DROP.
            ship->gold = 0;
            ship->goldMultiplicator = 1;
            v->gold = 0;
            v->multiplicator = 1;
        }
    }
    // Outside the block, so the match end is checked even if the ship has already gone.
    ScoreCheck();
}

// A sinking without a killer: rocks, turrets, or one's own shot or ram. The empty killer name and
// "Suicide" tell the display so, and nobody's kills change.
void ScoreManager::RockDeath(const std::string& victimId)
{
    const std::string name = ShipName(victimId);
    std::string line;
    if (GameConfigurationManager::Of(Instance()).appDevice != GameConfigurationManager::AppDeviceType::Mobile)
        line = name + " " +
               Instance().Service<engine::Localisation>().Text("Multi.RockDeath" +
                                                               std::to_string(Instance().GetRandom().Range(1, 6)));
    TreatDeathDisplay(line, "", name, "Suicide");
    // Death runs the win check; a second one here would find the same end again.
    Death(victimId, "Normal");
}

void ScoreManager::MegalodonDeath(const std::string& victimId)
{
    const std::string name = ShipName(victimId);
    std::string line;
    if (GameConfigurationManager::Of(Instance()).appDevice != GameConfigurationManager::AppDeviceType::Mobile)
        line = name + " " +
               Instance().Service<engine::Localisation>().Text("Multi.MegalodonDeath" +
                                                               std::to_string(Instance().GetRandom().Range(1, 7)));
    TreatDeathDisplay(line, "", name, "Monster");
    // The cause differs from the "Normal" passed for the other sinkings, so "DieProcess" can tell
    // this death apart.
    Death(victimId, "Megalodon");
}

// Gives the player's record and ship the values of the chosen ship definition, then has the ship
// reloaded on the clients. Everything taken from the definition comes from the lookup, so the
// caller supplies only the ship string.
void ScoreManager::Spawn(const std::string& playerId, const std::string& globalId)
{
    // Restarts the wait for the next stats broadcast, even when the spawn is then refused.
    coolDownRefreshStats = BROADCAST_FRAMES;
    PlayerStats* p = GetPlayerStatsById(playerId);
    OnlineShip* ship = FindShip(playerId);
    if (!p || !ship)
        return;
    // A ship string that names no real ship, or more than a ship can carry, spawns nothing.
    const auto def = UpgradableShipDefinition::FromGlobalId(globalId);
    if (!def)
    {
        engine::Log::Warning(TAG, "spawn with an unknown ship refused");
        return;
    }
    p->health = p->maxHealth = def->MaxHealth();
    p->maxArmor = def->MaxShield();
    // The best rank only rises: after a ship of rank 5, a spawn with rank 2 keeps the experience
    // factor of rank 5.
    p->bestShipRank = std::max(p->bestShipRank, def->tierNumber);
    if (auto* health = ship->GetComponent<HealthController>())
    {
        health->Health = health->MaxHealth = def->MaxHealth();
        if (engine::Slider* bar = health->HealthSlider.Get())
        {
            bar->SetMaxValue(static_cast<float>(def->MaxHealth()));
            bar->SetValueWithoutNotify(static_cast<float>(def->MaxHealth()));
        }
        if (engine::Slider* bar = health->ArmorSlider.Get())
            bar->SetValueWithoutNotify(static_cast<float>(def->shield));
    }
    // Armour starts empty; TakeArmor can later fill it up to the maxArmor set above.
    p->armor = 0;
    p->multiplicator = 1;
    net::NetworkView* shipView = ship->GetComponent<net::NetworkView>();
    if (goldRun())
    {
        if (shipView)
            shipView->Rpc("UnSetPlayerGoldBank", net::Target::All, playerId);
        // Only the carried gold goes; the bank survives the respawn. In the other modes the
        // carried gold is kept as well.
        p->gold = 0;
    }
    // Sent after the record is filled in, with the team number that AskTeamAttribution chose.
    if (shipView)
        shipView->Rpc("ReloadShip", net::Target::AllBuffered, globalId, p->currentTeamNumber);
}

// Pays a drop to the picker and removes it. The drop's value is read from the object found by view
// id, not from the report, so the client names only which drop it took.
void ScoreManager::PickTreasure(PlayerStats& picker, int viewId)
{
    OnlineShip* ship = FindShip(picker.playerId);
    if (!ship)
        return;
    // The ship's copies are brought level with the record before the drop is looked up, so this
    // happens even when the drop has gone.
    ship->goldMultiplicator = picker.multiplicator;
    ship->goldInBank = picker.goldInBank;
    if (auto* shipView = ship->GetComponent<net::NetworkView>())
        shipView->Rpc("SetPlayerGoldBank", net::Target::All, picker.playerId);
    net::Client* client = net::Client::Of(Instance());
    engine::GameObject* handler = GetScene().Find(GOLD_DROP_HANDLER);
    if (!client || !handler)
        return;
    DisplayStats* drop = nullptr;
    for (net::NetworkView* v : handler->GetComponentsInChildren<net::NetworkView>(true))
        if (v->ViewId() == viewId && !v->GetObject().IsDestroyed())
            drop = v->GetComponent<DisplayStats>();
    if (!drop)
        return; // already picked: a drop pays once
    const int g = drop->Gold;
    const int m = picker.multiplicator;
    // The multiplier counts twice: 500 gold pays 1 * (500 + 100) = 600 at multiplier 1 and 2 *
    // (500 + 200) = 1400 at multiplier 2.
    const int gain = m * (g + m * 100);
    picker.experienceGain +=
        m * GameConfigurationManager::Of(Instance()).ExperienceGainForGoldDrop * CalculXPBonusGain(picker, 1);
    picker.gold += gain;
    ship->gold = picker.gold;
    // Raised after the payout, so it acts from the next drop on, until banking, sinking in a gold
    // run or a new spawn sets it back to 1.
    picker.multiplicator += 1;
    ship->goldMultiplicator = picker.multiplicator;
    // Picking up one's own lost gold is not announced.
    if (drop->netWorkId != picker.playerId)
        SendMajorEventMessage(picker.playerId, drop->NickName, Event::PickTreasure, gain);
    (void)client->Destroy(drop->GetObject());
}

// Moves the carried gold into the bank, resets the multiplier and decides whether the deposit is
// worth a message.
void ScoreManager::PutTreasureInBank(PlayerStats& p)
{
    p.multiplicator = 1;
    if (OnlineShip* ship = FindShip(p.playerId))
        ship->goldMultiplicator = 1;
    p.goldInBank += p.gold;
    const PlayerStats* leader = firstPlayer ? GetPlayerStatsById(*firstPlayer) : nullptr;
    if (leader)
    {
        // The bank already includes the deposit. Against a leader with 5000, 4800 + 300 = 5100
        // takes the lead and 5100 is announced. With 2000 + 1200 = 3200 the lead is missed, but
        // the 1200 carried is above 1000, so 1200 is announced. A leader's own deposit can only
        // reach the second case.
        if (p.goldInBank > leader->goldInBank)
            SendMajorEventMessage(p.playerId, "", Event::PutTreasureInBank, p.goldInBank);
        else if (p.gold > ratioWantedForGold)
            SendMajorEventMessage(p.playerId, "", Event::PutTreasureInBank, p.gold);
    }
    else
        SendMajorEventMessage(p.playerId, "", Event::PutTreasureInBank, p.goldInBank);
    // Cleared last, because the comparison and the message above still need the carried amount.
    p.gold = 0;
}

// Takes the rent from the player's purse; the price comes from the configuration, not from the
// caller.
void ScoreManager::BuyShip(PlayerStats& buyer, int entityId)
{
    const auto def = GameConfigurationManager::Of(Instance()).GetRentShipDefinitionById(entityId);
    if (!def)
    {
        engine::Log::Warning(TAG, "rent of an unknown ship refused");
        return;
    }
    // A reference, so the subtraction below changes the record. A cost equal to the purse is
    // accepted and leaves 0.
    int& purse = goldRun() ? buyer.goldInBank : buyer.gold;
    // No credit: a rent the purse cannot pay is refused.
    if (def->goldCost > purse)
        return;
    purse -= def->goldCost;
}

// Chooses a team and announces the player's starting values; the record itself is written by
// UpdateScoreList when the call arrives.
void ScoreManager::AskTeamAttribution(const std::string& userId, int actorNumber, const std::string& nickName)
{
    int t1 = 0;
    int t2 = 0;
    for (const PlayerStats& p : playerStatsList)
        if (p.playerId != userId)
        {
            t1 += p.currentTeamNumber == 1;
            t2 += p.currentTeamNumber == 2;
        }
    // Team 2 is given only in team deathmatch and only when it is smaller: 3 against 2 gives team
    // 2, while a tie gives team 1. Other modes put everybody in team 1.
    const int team = GameSettings::Of(Instance()).OnlineMode == OnlineMode::TDM && t2 < t1 ? 2 : 1;
    engine::Log::Info(TAG, "UpdateScoreList AskTeamAttribution " + userId + " " + std::to_string(t1) + " " +
                               std::to_string(t2) + " " + std::to_string(team));
    const int start = GameConfigurationManager::Of(Instance()).GoldOnStart;
    // The starting gold is sent twice, once as carried gold and once as the bank.
    if (net::NetworkView* view = View())
        view->Rpc("UpdateScoreList", net::Target::All, userId, actorNumber, nickName, 0, 0, start, start, team);
}

void ScoreManager::UpdateScoreList(const std::string& userId, int actorNumber, const std::string& name, int gold,
                                   int goldInBank, int teamNumber)
{
    engine::Log::Info(TAG, "UpdateScoreList: " + userId);
    // One record per player, however often it is announced.
    PlayerStats* p = GetPlayerStatsById(userId);
    if (!p)
    {
        // A new record starts with no kills or deaths, 100 health and no armour; Spawn replaces
        // the health with the ship's own.
        playerStatsList.emplace_back(userId, actorNumber, name, 0, 0, 100, 0);
        p = &playerStatsList.back();
    }
    // A repeated announcement overwrites gold, bank and team, but keeps kills, deaths and health.
    p->gold = gold;
    p->goldInBank = goldInBank;
    p->currentTeamNumber = teamNumber;
}

// Leaves the decision to the GameManager; without one the match is not checked for an end.
void ScoreManager::ScoreCheck()
{
    if (GameManager* gm = GameManager::instance(Instance()))
        gm->ScoreCheck();
}

} // namespace game
