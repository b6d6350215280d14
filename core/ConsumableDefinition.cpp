/*
 * Starts a consumable locked in both save data and current game, and reads its type by exact,
 * case-sensitive match.
 */
#include "core/ConsumableDefinition.h"

namespace game
{

ConsumableDefinition::ConsumableDefinition(int id)
{
    entityID = id;
    lockedInSaveData = true;
    lockedInCurrentGame = true;
}

ConsumableDefinition::ConsumableType ConsumableDefinition::TypeFromItemTable(std::string_view text)
{
    return text == "BulletWeapon" ? ConsumableType::BulletWeapon : ConsumableType::Power;
}

} // namespace game
