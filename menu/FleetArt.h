#pragma once
// The fleet screens' placeholder art, painted once per instance: each class of ship seen from
// above under sail and parked at the quay, item icons, registered at the resource paths the
// screens ask for.
#include "core/ShipDefinition.h"
#include "engine/render/Sprite.h"

#include <string>

namespace engine
{
class GameInstance;
}

namespace game
{

class FleetArt
{
public:
    static constexpr const char* SHIPS = "Ships/BlackTeam/";
    static constexpr const char* PARKED = "Ships/BlackTeam/BlackTeam_Parked/";
    static constexpr const char* ICONS = "Bonus/images/";

    // The sprite at the path the screens use; painted and registered the first time.
    static engine::SpritePtr ShipSprite(engine::GameInstance& instance, const ShipDefinition& ship, bool parked);
    static engine::SpritePtr ItemIcon(engine::GameInstance& instance, const std::string& spriteName, int entityID);
};

} // namespace game
