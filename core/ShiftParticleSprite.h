#pragma once
// Varies a death or impact effect when it appears: a random look for its particles and, for a
// sunk ship, one wreck that fits the hull class, with sailors in the water by class.
#include "core/ShipDefinition.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/Sprite.h"

#include <vector>

namespace engine
{
class GameObject;
}

namespace game
{

class ShiftParticleSprite : public engine::Component
{
public:
    void OnStart() override;

    bool hasMaterials = false;
    bool forShips = false;
    std::vector<engine::SpritePtr> materials;
    // Wreck variants, children of the effect; each name holds the hull class it fits.
    std::vector<engine::Handle<engine::GameObject>> shipsObjects;
    // Set by the ship controller that spawns the effect, before its first frame.
    ShipDefinition::ShipType ShipType = ShipDefinition::ShipType::Sloop;
    engine::Handle<engine::GameObject> genericShipDeath;
    engine::Handle<engine::GameObject> sailors;
};

} // namespace game
