// The scoring's broadcast to every client, the announcements and the kill feed.
#include "core/GameConfigurationManager.h"
#include "core/GameSettings.h"
#include "core/HealthController.h"
#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/services/Localisation.h"
#include "engine/services/Random.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "net/Client.h"
#include "net/NetworkView.h"
#include "online/DisplayStats.h"
#include "online/ScoreManager.h"
#include "online_ship/OnlineShip.h"
#include "online_ship/OnlineUIController.h"

#include <algorithm>

namespace game
{
namespace
{

// SendMajorEventMessage caps the number in "Multi.BigFatGold_" at this value, and
// DisplayMajorEventMessage translates the numbered keys from 1 up to it. Raising it needs a
// language text for each new number, for the gold keys and for the kill keys that share the loop.
constexpr int MAX_BIG_GOLD = 4;

// The search goes on after the inserted text, so a replacement that contains the searched word is
// not replaced again and the loop ends.
std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    // An empty search word is found at every position, so without this return the loop would keep
    // inserting and never finish.
    if (from.empty())
        return text;
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// Splits at line breaks and keeps empty pieces: "a\nb" gives two lines, "a\n" gives "a" and an
// empty line, and an empty text gives one empty line. The result therefore has at least one
// element.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> out;
    std::size_t start = 0;
    for (;;)
    {
        const auto nl = text.find('\n', start);
        out.push_back(text.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
        if (nl == std::string::npos)
            return out;
        start = nl + 1;
    }
}

} // namespace

// ---------------------------------------------------------------- broadcast

void ScoreManager::SendStats(const PlayerStats& p, bool zeroed)
{
    net::NetworkView* view = View();
    if (!view)
        return;
    // The figures go by position, in the order in which OnUpdateStats reads them: actor, kills,
    // deaths, gold, health, armor, both maxima, multiplier, bank, team, ping, experience. The
    // zeroed form keeps identity, team and ping and sends a health of 100. A figure added or moved
    // here must change in both calls, in the handler's registration and in OnUpdateStats.
    if (zeroed)
        view->Rpc("UpdateStats", net::Target::All, p.playerId, p.actorNumber, p.nickName, 0, 0, 0, 100, 0, 0, 0, 0, 0,
                  p.currentTeamNumber, p.ping, 0);
    else
        view->Rpc("UpdateStats", net::Target::All, p.playerId, p.actorNumber, p.nickName, p.Kills, p.deaths, p.gold,
                  p.health, p.armor, p.maxHealth, p.maxArmor, p.multiplicator, p.goldInBank, p.currentTeamNumber,
                  p.ping, p.experienceGain);
}

void ScoreManager::RefreshStatsForAll()
{
    const bool gr = goldRun();
    // The sort changes the master's list itself, so its order is the ranking afterwards. Being
    // stable, it leaves players with equal scores in the order they had, and they don't swap
    // places from one broadcast to the next. It also moves records, so a PlayerStats pointer taken
    // before this call may then point at another player's record.
    std::stable_sort(playerStatsList.begin(), playerStatsList.end(),
                     [gr](const PlayerStats& a, const PlayerStats& b) { return PlayerStats::Before(a, b, gr); });
    // The handlers may touch the list: send from a copy.
    const std::vector<PlayerStats> ranked = playerStatsList;
    for (const PlayerStats& p : ranked)
        SendStats(p, false);
}

// Only the messages are zeroed. The records in playerStatsList keep their figures, and the
// master's own handler doesn't overwrite them either, so the next RefreshStatsForAll sends
// whatever the records hold by then.
void ScoreManager::ReinitStat()
{
    const std::vector<PlayerStats> records = playerStatsList;
    for (const PlayerStats& p : records)
        SendStats(p, true);
}

// A row is found by its object name, which is the player's id. With create false the method only
// looks; with create true a missing row is made from the template under the grid. It returns null
// for an empty id, a missing grid, or when no template path is set.
engine::GameObject* ScoreManager::ScoreRow(const std::string& id, bool create)
{
    engine::GameObject* grid = scoreGrid.Get();
    if (!grid || id.empty())
        return nullptr;
    // A destroyed row can still be among the children. Skipping it keeps figures from going to a
    // row about to vanish, and lets a new one be made for the same id.
    for (engine::GameObject* row : grid->Children())
        if (!row->IsDestroyed() && row->Name() == id)
            return row;
    if (!create || scoreRowTemplate.empty())
        return nullptr;
    engine::GameObject* row = GetScene().Instantiate(scoreRowTemplate, {}, 0.0f, grid);
    if (row)
    {
        // Without this name the next broadcast would not find the row and would add another one
        // for the same player.
        row->SetName(id);
        // The kick button is named by its player, as its click asks for that player.
        if (engine::GameObject* kick = row->FindChild("KickBtn"))
            kick->SetName(id);
    }
    return row;
}

// Takes one player's broadcast figures to the score row, the ship, the HUD if it is this client's
// own player, and the local record. The row comes first because it needs no ship. The vector must
// hold 13 figures in SendStats order, since they are read by index without a size check.
void ScoreManager::OnUpdateStats(const std::vector<int>& f, const std::string& id, const std::string& nick)
{
    const int actor = f[0], kills = f[1], deaths = f[2], gold = f[3], health = f[4], armor = f[5], maxHealth = f[6],
              maxArmor = f[7], multiplier = f[8], bank = f[9], team = f[10], ping = f[11], xp = f[12];
    // 1. The score row.
    if (engine::GameObject* row = ScoreRow(id, true))
        if (auto* stats = row->GetComponent<DisplayStats>())
        {
            stats->KillsNumber = kills;
            // In the gold run the row shows the banked gold, the figure PlayerStats::Before ranks
            // by, so the number shown agrees with the ranking.
            stats->Gold = goldRun() ? bank : gold;
            stats->netWorkId = id;
            stats->DeathsNumber = deaths;
            stats->NickName = nick;
            stats->ping = ping;
            stats->TeamNumber = team;
            stats->DisplayStatsOnPanel();
        }
    // 2. The ship; none yet: the record waits for it.
    OnlineShip* ship = FindShip(id);
    // Leaving here skips the local record too, so a client doesn't list a player whose ship it
    // can't find. A later broadcast fills everything in once the ship exists.
    if (!ship)
        return;
    if (auto* hc = ship->GetComponent<HealthController>())
    {
        hc->Health = health;
        hc->Armor = armor;
        hc->MaxHealth = maxHealth;
        hc->MaxArmor = maxArmor;
        hc->CurrentTeamNumber = team;
        if (engine::Slider* bar = hc->HealthSlider.Get())
        {
            // The maximum is kept at 1 or more because a zeroed broadcast sends 0 for it, which
            // would leave the bar without a range. The armor bar and the two HUD bars do the same.
            bar->SetMaxValue(static_cast<float>(std::max(maxHealth, 1)));
            bar->SetValueWithoutNotify(static_cast<float>(health));
        }
        if (engine::Slider* bar = hc->ArmorSlider.Get())
        {
            bar->SetMaxValue(static_cast<float>(std::max(maxArmor, 1)));
            bar->SetValueWithoutNotify(static_cast<float>(armor));
        }
    }
    ship->playerKills = kills;
    ship->playerDeaths = deaths;
    const net::Client* client = net::Client::Of(Instance());
    // The HUD belongs to this client's player alone, so other players' figures must not reach it.
    // A missing HUD or slider is passed over and the rest of the update goes on.
    if (client && id == client->LocalPlayer().userId)
        if (engine::GameObject* hudObject = GetScene().Find(OnlineUIController::OBJECT_NAME))
            if (auto* hud = hudObject->GetComponent<OnlineUIController>())
            {
                if (engine::Slider* s = hud->canvasHealthSlider.Get())
                {
                    s->SetMaxValue(static_cast<float>(std::max(maxHealth, 1)));
                    s->SetValueWithoutNotify(static_cast<float>(health));
                }
                OnlineUIController::SetText(hud->healthValue, std::to_string(health));
                if (engine::Slider* s = hud->canvasArmorSlider.Get())
                {
                    s->SetMaxValue(static_cast<float>(std::max(maxArmor, 1)));
                    s->SetValueWithoutNotify(static_cast<float>(armor));
                }
                OnlineUIController::SetText(hud->armorValue, std::to_string(armor));
            }
    ship->gold = gold;
    ship->goldMultiplicator = multiplier;
    ship->goldInBank = bank;
    // The master's own records are its own: a broadcast it sent changes nothing there.
    if (!IsMaster())
    {
        PlayerStats* p = GetPlayerStatsById(id);
        // The first broadcast with a ship creates the record, and later ones overwrite it in
        // place. The pointer is taken after emplace_back because adding an element can move the
        // whole vector.
        if (!p)
        {
            playerStatsList.emplace_back(id, actor, nick, kills, deaths, health, armor);
            p = &playerStatsList.back();
        }
        p->health = health;
        p->armor = armor;
        p->maxHealth = maxHealth;
        p->maxArmor = maxArmor;
        p->Kills = kills;
        p->deaths = deaths;
        p->gold = gold;
        p->ping = ping;
        p->multiplicator = multiplier;
        p->goldInBank = bank;
        p->currentTeamNumber = team;
        p->experienceGain = xp;
    }
    if (auto* shipView = ship->GetComponent<net::NetworkView>())
        shipView->Rpc("UpdateStatDisplay", net::Target::All, id, gold, multiplier, bank);
}

// Despite its name it reads no figures: it puts the starting texts "0", "0" and "x0" into the HUD
// columns. A column, child or text component that isn't found is skipped.
void ScoreManager::GetValues()
{
    auto set = [&](const char* column, const char* name, const char* value)
    {
        if (engine::GameObject* c = GetScene().Find(std::string(OnlineUIController::OBJECT_NAME) + "/" + column))
            if (engine::GameObject* o = c->FindChild(name))
                if (auto* t = o->GetComponent<engine::Text>())
                    t->text = value;
    };
    set("GamePanel/Texts/LeftColumn", "GoldText", "0");
    set("GamePanel/Texts/CentralColumn", "LairGoldText", "0");
    set("GamePanel/Texts/CentralColumn", "MultiplierText", "x0");
}

// ---------------------------------------------------------------- announcements and feed

void ScoreManager::SendMajorEventMessage(const std::string& networkIDAuthor, const std::string& victimNickName,
                                         Event evt, int value)
{
    // An author without a record gives no announcement. The message holds language keys rather
    // than finished text, so that each client can translate it in DisplayMajorEventMessage.
    PlayerStats* author = GetPlayerStatsById(networkIDAuthor);
    if (!author)
        return;
    std::string message;
    switch (evt)
    {
    case Event::Kill:
        // This case makes the killer the leader whoever led before, so the caller decides which
        // kill counts as the first.
        firstPlayer = author->playerId;
        message = "Multi.FirstBlood";
        break;
    case Event::KillMultiFragger:
        message = "Multi.KillBossPlayer";
        break;
    case Event::PickTreasure:
    {
        if (value < ratioPickTreasureEvent)
            break;
        // With the default 1000, a picker holding 2500 gold gets n = 2 and the extra line
        // "Multi.BigFatGold_2  :  2500". One holding 7300 gives 7, cut to 4, and below 1000 there
        // is no extra line. A pick-up under ratioPickTreasureEvent has already left the switch
        // without a message. ratioWantedForGold must not be 0, as it divides.
        const int n = std::min(author->gold / ratioWantedForGold, MAX_BIG_GOLD);
        message = "Multi.PickTreasure  :  " + std::to_string(value);
        if (n > 0)
            message += "\nMulti.BigFatGold_" + std::to_string(n) + "  :  " + std::to_string(author->gold);
        break;
    }
    case Event::PutTreasureInBank:
    {
        // A leader whose record has been removed counts as no leader, and the next banker is then
        // announced as the first.
        const PlayerStats* leader = firstPlayer ? GetPlayerStatsById(*firstPlayer) : nullptr;
        if (leader)
        {
            // The lead changes only on strictly more banked gold: against a leader with 3000, 3500
            // takes first place and 3000 doesn't. A banker who already leads fails this test too
            // and is announced only for a deposit above ratioForGoldInBank, so 2000 stays silent
            // and 2001 is shown.
            if (leader->goldInBank < author->goldInBank)
            {
                firstPlayer = author->playerId;
                message = "Multi.TakeFirstPlace  :  " + std::to_string(value);
            }
            else if (value > ratioForGoldInBank)
                message = "Multi.HideTreasure  :  " + std::to_string(value);
        }
        else
        {
            message = "Multi.FirstGoldInBank  :  " + std::to_string(value);
            firstPlayer = author->playerId;
        }
        break;
    }
    default:
        break;
    }
    if (message.empty())
        return;
    if (net::NetworkView* view = View())
        view->Rpc("DisplayMajorEventMessage", net::Target::All, author->nickName, victimNickName, message);
}

std::string ScoreManager::GetRandomMsgFromLanguage(const std::string& keyWord)
{
    const std::string text = Instance().Service<engine::Localisation>().Text(keyWord);
    // A text without a semicolon has a single variant and is returned before the random generator
    // is used.
    if (text.find(';') == std::string::npos)
        return text;
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;)
    {
        const auto semi = text.find(';', start);
        parts.push_back(text.substr(start, semi == std::string::npos ? std::string::npos : semi - start));
        if (semi == std::string::npos)
            break;
        start = semi + 1;
    }
    // The index must stay below the number of parts: "a;b;c" has 0, 1 and 2. Each client draws for
    // itself, so the same announcement can be worded differently from one screen to another.
    return parts[static_cast<std::size_t>(Instance().GetRandom().Range(0, static_cast<int>(parts.size())))];
}

void ScoreManager::DisplayMajorEventMessage(const std::string& player1, const std::string& player2,
                                            const std::string& message)
{
    // Keys are turned into text before the player markers are looked for, because the translated
    // texts are what can contain those markers.
    std::string text = Replaced(message, "Multi.KillBossPlayer",
                                Instance().Service<engine::Localisation>().Text("Multi.KillBossPlayer"));
    for (const char* key : {"Multi.TakeFirstPlace", "Multi.FirstBlood", "Multi.HideTreasure", "Multi.FirstGoldInBank",
                            "Multi.PickTreasure"})
        if (text.find(key) != std::string::npos)
            text = Replaced(text, key, GetRandomMsgFromLanguage(key));
    for (int n = 1; n <= MAX_BIG_GOLD; ++n)
        for (const std::string& key :
             {"Multi.BigFatKill_" + std::to_string(n), "Multi.BigFatGold_" + std::to_string(n)})
            if (text.find(key) != std::string::npos)
                text = Replaced(text, key, GetRandomMsgFromLanguage(key));
    // Names are put in last, each once, so a name that looks like a marker is shown as it is.
    std::string out;
    for (std::size_t i = 0; i < text.size();)
    {
        // Near the end of the text compare uses only the characters left, so a cut-off marker
        // doesn't match and is copied as plain text. "*player*" stands for player1, the author.
        if (text.compare(i, 9, "*player1*") == 0)
        {
            out += player1;
            i += 9;
        }
        else if (text.compare(i, 9, "*player2*") == 0)
        {
            out += player2;
            i += 9;
        }
        else if (text.compare(i, 8, "*player*") == 0)
        {
            out += player1;
            i += 8;
        }
        else
            out += text[i++];
    }
    if (engine::Text* t = eventTextDisplay.Get())
        t->text = out;
    // The full count starts again with each announcement, so a new one doesn't inherit the little
    // time its predecessor had left.
    timerForEraseEventMsg = ERASE_FRAMES;
}

void ScoreManager::TreatDeathDisplay(const std::string& newKillChat, const std::string& killerName,
                                     const std::string& victimName, const std::string& type)
{
    net::NetworkView* view = View();
    if (!view)
        return;
    view->Rpc("UpdateKillListMobile", net::Target::All, killerName, victimName, type);
    // An empty list is one empty line, so the first entry follows a line break.
    std::vector<std::string> lines = Lines(KillListText);
    // The feed keeps its last three lines. From an empty list, kills A, B and C give "\nA", then
    // "\nA\nB", then "A\nB\nC"; a fourth kill D drops A.
    lines.push_back(newKillChat);
    while (lines.size() > 3)
        lines.erase(lines.begin());
    KillListText.clear();
    for (std::size_t i = 0; i < lines.size(); ++i)
        KillListText += (i ? "\n" : "") + lines[i];
    view->Rpc("UpdateKillListPC", net::Target::All, KillListText);
}

// Place3 takes the newest entry and older ones move towards Place1. Any type other than "Monster"
// or "Suicide" uses the killed template. All three places must exist, otherwise nothing is moved
// or added.
void ScoreManager::UpdateKillListMobile(const std::string& killer, const std::string& killed, const std::string& type)
{
    engine::GameObject* list = KillListPanel.Get();
    if (!list)
        return;
    const char* path = type == "Monster" ? "Kills/Monster" : type == "Suicide" ? "Kills/Suicide" : "Kills/Killed";
    engine::GameObject* p1 = list->FindChild("Place1");
    engine::GameObject* p2 = list->FindChild("Place2");
    engine::GameObject* p3 = list->FindChild("Place3");
    if (!p1 || !p2 || !p3)
        return;
    auto entry = [](engine::GameObject* slot) -> engine::GameObject*
    {
        for (engine::GameObject* c : slot->Children())
            if (!c->IsDestroyed())
                return c;
        return nullptr;
    };
    GameConfigurationManager& config = GameConfigurationManager::Of(Instance());
    auto move = [&](engine::GameObject* e, engine::GameObject* slot)
    {
        e->SetParent(slot, false);
        e->GetTransform().SetLocalPosition({});
        StartRoutine(config.PanelMobileDisappear(engine::Handle<engine::GameObject>(e), 1.0f, 0.0f));
        StartRoutine(config.PanelMobileDisappear(engine::Handle<engine::GameObject>(e), 0.0f,
                                                 config.MaxTimeForDisappearingTexts));
    };
    // Entries move only if Place3 is taken. With all three full, the oldest is destroyed, Place2
    // moves to Place1 and Place3 to Place2. Place2 must be emptied before Place3's entry goes
    // there, or two entries would share it. If Place2 is free, Place1 stays as it is.
    if (engine::GameObject* e3 = entry(p3))
    {
        if (engine::GameObject* e2 = entry(p2))
        {
            if (engine::GameObject* e1 = entry(p1))
                GetScene().Destroy(*e1);
            move(e2, p1);
            move(e3, p2);
        }
        else
            move(e3, p2);
    }
    engine::GameObject* made = GetScene().Instantiate(path, {}, 0.0f, p3);
    if (!made)
        return;
    made->GetTransform().SetLocalPosition({});
    made->GetTransform().SetLocalScale({1.0f, 1.0f});
    auto set = [&](const char* name, const std::string& value)
    {
        if (engine::GameObject* o = made->FindChild(name))
            if (auto* t = o->GetComponent<engine::Text>())
                t->text = value;
    };
    set("KillerName", killer);
    set("KilledName", killed);
    StartRoutine(config.PanelMobileDisappear(engine::Handle<engine::GameObject>(made), 0.0f,
                                             config.MaxTimeForDisappearingTexts));
}

} // namespace game
