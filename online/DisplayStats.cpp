#include "online/DisplayStats.h"

#include "core/GameSettings.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Text.h"
#include "net/Client.h"
#include "net/NetworkView.h"
#include "online/ButtonRequestManager.h"

namespace game
{

engine::Color DisplayStats::PingColor(int ping, int pmin, int pmax)
{
    if (ping >= pmax)
        return {1.0f, 0.0f, 0.0f, 1.0f};
    if (ping < pmin)
        return {0.0f, 1.0f, 0.0f, 1.0f};
    const float p = static_cast<float>(ping) / 255.0f;
    if (ping == pmin || ping > pmin + pmax / 2)
        return {1.0f, 1.0f - p, 0.0f, 1.0f};
    return {p, 1.0f, 0.0f, 1.0f};
}

void DisplayStats::OnCreate()
{
    auto* view = GetComponent<net::NetworkView>();
    if (!view)
        return;
    // A gold drop's data comes from the master; the lock is asked of the master by a ship.
    view->On<std::string, std::string>(
        "SetNetworkIdAndNickNameValue",
        [this](const net::RpcInfo& info, std::string id, std::string nick)
        {
            if (!info.sender.isMaster)
                return;
            netWorkId = std::move(id);
            NickName = std::move(nick);
        },
        this);
    view->On<int>(
        "SetGoldValue",
        [this](const net::RpcInfo& info, int gold)
        {
            if (info.sender.isMaster)
                Gold = gold;
        },
        this);
    view->On<bool>(
        "SetIsLocked", [this](const net::RpcInfo&, bool locked) { IsLocked = IsLocked || locked; }, this);
    view->On<>(
        "DestroyFromServer",
        [this](const net::RpcInfo&)
        {
            if (net::Client* client = net::Client::Of(Instance()))
                (void)client->Destroy(GetObject());
        },
        this);
}

void DisplayStats::OnStart()
{
    // A gold drop sits with the others under the handler on every client, not only the master's.
    if (!GetObject().Parent() && GetObject().Name().find("GoldBoost") != std::string::npos)
        if (engine::GameObject* handler = GetScene().Find("GoldDropHandler"))
            GetObject().SetParent(handler);
}

void DisplayStats::OnUpdate(float)
{
    if (timer == 0)
    {
        DisplayStatsOnPanel();
        timer = 60;
    }
}

void DisplayStats::DisplayStatsOnPanel()
{
    const net::Client* client = net::Client::Of(Instance());
    const bool mine = client && client->LocalPlayer().userId == netWorkId;
    for (engine::Text* t : GetObject().GetComponentsInChildren<engine::Text>(true))
    {
        if (mine)
            t->color = {0.0f, 1.0f, 0.0f, 1.0f};
        const std::string& name = t->GetObject().Name();
        if (name == "PlayerPing")
        {
            t->text = std::to_string(ping);
            t->color = PingColor(ping, pingMin, pingMax);
        }
        else if (name == "PlayerName")
            t->text = NickName;
        else if (name == "PlayerKills")
            t->text = std::to_string(KillsNumber);
        else if (name == "PlayerDeaths")
            t->text = std::to_string(DeathsNumber);
        else if (name == "PlayerGold")
            t->text = std::to_string(Gold);
    }
    // Only the master of a gold run may kick, and never itself.
    if (auto* kick = GetObject().GetComponentInChildren<ButtonRequestManager>(true))
        kick->GetObject().SetActive(client && client->IsMasterClient() && !mine &&
                                    GameSettings::Of(Instance()).OnlineMode == OnlineMode::GoldenRun);
}

} // namespace game
