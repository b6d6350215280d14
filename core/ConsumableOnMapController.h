#pragma once
// An item pick-up lying on the water (objects named "Bonus_..."): which consumable it holds and
// whether a ship has already taken it. Online, the pick-up has its own network view and the
// room's master removes it for everybody once a ship has touched it.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <string>

namespace engine
{
class GameObject;
}

namespace game
{

class ConsumableOnMapController : public engine::Component
{
public:
    void OnCreate() override;

    int EntityID() const { return entityID; }
    // Master only: tells the spawner (if any) that its item is gone, then removes the item on
    // every client. A second call for the same item does nothing.
    void DestroyFromServer();

    int entityID = 0;      // nine-digit consumable id, written by whoever drops the pick-up
    bool IsLocked = false; // set once by the ship that stores it
    // The online spawner's object that made this item; none for solo loot and placed items.
    engine::Handle<engine::GameObject> spawner;

private:
    bool removed_ = false;
};

} // namespace game
