#pragma once
// A row of the match score board (named by its player's user id), which also serves as the data
// of a networked gold drop: who dropped it, its value and whether a ship has touched it.
#include "core/GoldDropInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

#include <string>

namespace engine
{
class Button;
class Image;
} // namespace engine

namespace game
{

class DisplayStats final : public engine::Component, public GoldDropInfo
{
public:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate(float dt) override;

    // Writes the row's values into its texts.
    void DisplayStatsOnPanel();
    // The colour of a ping text with the row's bands.
    static engine::Color PingColor(int ping, int pingMin = 50, int pingMax = 200);
    // The friend button: asks the backend once, then shows the request as sent.
    void SendFriendRequest();
    // True when a friend of the local player has this row's nick name.
    bool IsInMyFriendList() const;
    bool IsDropLocked() const override { return IsLocked; }
    const std::string& DropOwnerId() const override { return netWorkId; }

    std::string netWorkId;
    int ping = 0;
    bool IsLocked = false;
    bool IsFriendRequested = false;
    std::string NickName;
    int KillsNumber = 0;
    int DeathsNumber = 0;
    int Gold = 0;
    int health = 0;
    int armor = 0;
    int TeamNumber = 0;
    engine::SpritePtr IsFriendRequestedSprite;
    engine::SpritePtr IsMyFriendSprite;
    engine::SpritePtr IsFriendRequestableSprite;
    engine::Handle<engine::Image> ImageForDisplay;
    engine::Handle<engine::Button> friendButton;
    int pingMin = 50;
    int pingMax = 200;
    int timer = 0;

private:
    void ShowFriendIcon(const engine::SpritePtr& sprite, engine::Color tint);
};

} // namespace game
