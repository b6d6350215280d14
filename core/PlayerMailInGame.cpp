/*
 * Builds a mail record from its fields and picks the tint for its type. The tint depends on the
 * type alone, so read and unread mails share it.
 */
#include "core/PlayerMailInGame.h"

#include <utility>

namespace game
{

// Five of the parameters are plain ints, so a swapped pair still compiles; keep calls in this
// order.
PlayerMailInGame::PlayerMailInGame(int messageIDValue, std::string subjectValue, std::string messageValue,
                                   int parentIdValue, int fromPlayerIDValue, int receptorPlayerIDValue,
                                   PlayerMailType typeValue, int entityIDValue, bool isReadValue)
    : messageID(messageIDValue), subject(std::move(subjectValue)), message(std::move(messageValue)),
      parentId(parentIdValue), fromPlayerID(fromPlayerIDValue), receptorPlayerID(receptorPlayerIDValue),
      type(typeValue), entityID(entityIDValue), isRead(isReadValue)
{
}

engine::Color PlayerMailInGame::GetTypeColor(PlayerMailType type)
{
    // Without a default case, a compiler that checks switches can point out a new type that has no
    // tint. System leaves the switch and gets the same white as an unknown value.
    switch (type)
    {
    case PlayerMailType::Welcome:
    case PlayerMailType::LevelUp:
    case PlayerMailType::Ticket:
    case PlayerMailType::FriendRequest:
        return {1.0f, 0.67f, 0.67f, 1.0f};
    case PlayerMailType::Results:
        return {1.0f, 0.85f, 0.27f, 1.0f};
    case PlayerMailType::Gift:
        return {0.95f, 0.61f, 1.0f, 1.0f};
    case PlayerMailType::Event:
        return {1.0f, 0.45f, 0.25f, 1.0f};
    case PlayerMailType::NewShipInLair:
        return {0.0f, 0.8f, 1.0f, 1.0f};
    case PlayerMailType::FriendMessage:
        return {0.56f, 0.98f, 0.48f, 1.0f};
    case PlayerMailType::System:
        break;
    }
    return engine::Color::White();
}

} // namespace game
