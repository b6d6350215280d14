#pragma once
// An item pick-up lying on the water (objects named "Bonus_..."): which consumable it holds and
// whether a ship has already taken it.
#include "engine/core/Component.h"

namespace game
{

class ConsumableOnMapController : public engine::Component
{
public:
    int EntityID() const { return entityID; }

    int entityID = 0;      // nine-digit consumable id, written by whoever drops the pick-up
    bool IsLocked = false; // set once by the ship that stores it
};

} // namespace game
