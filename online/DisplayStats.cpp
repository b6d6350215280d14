/*
 * Fills a player's row on the score board and handles the network messages that set up a gold
 * drop. OnCreate registers handlers that write the owner id, nick name, gold and lock into fields,
 * and OnStart compares that id with the local player's to decide whether the friend button
 * applies. DisplayStatsOnPanel reads the same fields, so a changed value shows at the next redraw.
 * A click on the friend button goes through SendFriendRequest to the scene's ScoreManager, and
 * IsFriendRequested carries that state into later redraws.
 */
#include "online/DisplayStats.h"

#include "core/GameConfigurationManager.h"
#include "core/GameSettings.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "net/Client.h"
#include "net/NetworkView.h"
#include "online/ButtonRequestManager.h"
#include "online/ScoreManager.h"

namespace game
{
namespace
{

// The friend states, drawn as tinted marks until the icons are drawn.
constexpr engine::Color FRIEND{0.2f, 0.9f, 0.3f, 1.0f};
constexpr engine::Color REQUESTED{0.95f, 0.8f, 0.2f, 1.0f};
constexpr engine::Color REQUESTABLE{0.8f, 0.85f, 0.95f, 1.0f};

} // namespace

void DisplayStats::ShowFriendIcon(const engine::SpritePtr& sprite, engine::Color tint)
{
    if (engine::Image* icon = ImageForDisplay.Get())
    {
        icon->sprite = sprite;
        icon->color = tint;
        // The own-row branch of DisplayStatsOnPanel disables this image, so giving it a sprite and
        // tint is not enough to make it visible again.
        icon->SetEnabled(true);
    }
}

bool DisplayStats::IsInMyFriendList() const
{
    // Friends are matched by nick name, not by user id, and an empty NickName matches nobody, so a
    // row that has not received its name yet counts as a stranger's.
    for (const auto& f : GameConfigurationManager::Of(Instance()).friendList)
        if (f && !NickName.empty() && f->playerName == NickName)
            return true;
    return false;
}

void DisplayStats::SendFriendRequest()
{
    if (IsFriendRequested)
        return;
    // Set before anything is sent, so a second click returns at the top and the backend is asked
    // once per row. DisplayStatsOnPanel reads the flag to keep the button locked.
    IsFriendRequested = true;
    if (engine::Button* button = friendButton.Get())
        button->SetInteractable(false);
    ShowFriendIcon(IsFriendRequestedSprite, REQUESTED);
    if (engine::GameObject* score = GetScene().Find(ScoreManager::OBJECT_NAME))
        if (auto* manager = score->GetComponent<ScoreManager>())
            manager->SendFriendRequest(NickName);
}

// Bands with the default limits 50 and 200: 30 is pure green and 200 or more pure red. In between,
// ping / 255 gives the blend: 100 yields red 0.39 with full green, while 180 lies above 50 + 200 /
// 2 = 150 and yields full red with green 0.29.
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
    // Without a network view no handlers are registered, and the fields keep what local code puts
    // in them.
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
    // The lock is one-way: once true, a later message carrying false leaves it true.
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
    if (engine::Button* button = friendButton.Get())
    {
        // The click handler holds a handle instead of a raw this and checks it on each click,
        // because the button may still fire after the row is gone.
        engine::Handle<DisplayStats> self(this);
        button->onClick.AddListener(
            [self]
            {
                if (DisplayStats* row = self.Get())
                    row->SendFriendRequest();
            });
    }
    const net::Client* client = net::Client::Of(Instance());
    // Needs netWorkId to be set already. Without a client, no row counts as the local player's.
    const bool mine = client && client->LocalPlayer().userId == netWorkId;
    if (engine::GameObject* add = GetObject().FindChild("AddFriend"); add && (mine || IsInMyFriendList()))
    {
        if (auto* image = add->GetComponent<engine::Image>())
            image->SetEnabled(false);
        if (auto* button = add->GetComponent<engine::Button>())
            button->SetInteractable(false);
    }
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
        // Colours each text of the own row green first; the ping text then gets its band colour
        // below, while the other texts stay green.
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
    if (engine::Button* button = friendButton.Get())
    {
        // The own row has no friend state: the whole button goes, its "+" caption too.
        button->GetObject().SetActive(!mine);
        // The order of these branches is a priority: own row, then friend, then pending request,
        // then requestable. Once the player is in the friend list, the friend mark wins even
        // though IsFriendRequested is still set.
        if (mine)
        {
            button->SetInteractable(false);
            if (engine::Image* icon = ImageForDisplay.Get())
                icon->SetEnabled(false);
        }
        else if (IsInMyFriendList())
        {
            button->SetInteractable(false);
            ShowFriendIcon(IsMyFriendSprite, FRIEND);
        }
        else if (IsFriendRequested)
        {
            button->SetInteractable(false);
            ShowFriendIcon(IsFriendRequestedSprite, REQUESTED);
        }
        else
        {
            button->SetInteractable(true);
            ShowFriendIcon(IsFriendRequestableSprite, REQUESTABLE);
        }
    }
    // Only the master of a gold run may kick, and never itself.
    if (auto* kick = GetObject().GetComponentInChildren<ButtonRequestManager>(true))
        kick->GetObject().SetActive(client && client->IsMasterClient() && !mine &&
                                    GameSettings::Of(Instance()).OnlineMode == OnlineMode::GoldenRun);
}

} // namespace game
