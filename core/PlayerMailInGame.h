#pragma once
// One mail of the player's mail list, as the backend lists it. Kept with the configuration's
// mail list so the mail queries and the mail screens share one record.
#include "engine/core/Math.h"

#include <string>

namespace game
{

class PlayerMailInGame
{
public:
    enum class PlayerMailType
    {
        Welcome = 0,
        Results = 1,
        Gift = 2,
        LevelUp = 3,
        Ticket = 4,
        Event = 5,
        NewShipInLair = 6,
        FriendRequest = 7,
        System = 8,
        FriendMessage = 9
    };

    PlayerMailInGame() = default;
    PlayerMailInGame(int messageID, std::string subject, std::string message, int parentId, int fromPlayerID,
                     int receptorPlayerID, PlayerMailType type, int entityID, bool isRead);

    // Tint of a mail's row in the list; white for a value outside the enumeration.
    static engine::Color GetTypeColor(PlayerMailType type);

    int MessageID() const { return messageID; }
    const std::string& Subject() const { return subject; }
    const std::string& Message() const { return message; }
    int ParentId() const { return parentId; }
    int FromPlayerID() const { return fromPlayerID; }
    int ReceptorPlayerID() const { return receptorPlayerID; }
    PlayerMailType Type() const { return type; }
    int EntityID() const { return entityID; }
    bool IsRead() const { return isRead; }
    void SetIsRead(bool value) { isRead = value; }

    int messageID = 0;
    std::string subject;
    std::string message;
    int parentId = 0;
    int fromPlayerID = 0; // a friend request's future friend
    int receptorPlayerID = 0;
    PlayerMailType type = PlayerMailType::Welcome;
    int entityID = 0; // the ship a level-up or new-ship mail is about, 0 for none
    bool isRead = false;
};

} // namespace game
