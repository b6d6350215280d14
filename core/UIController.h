#pragma once
// Base of the two in-play HUDs (solo and online): where the item stack puts its slots, and what
// a used slot calls.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace game
{

class UIController : public engine::Component
{
public:
    // Called by a stack slot when the player uses the consumable of that slot.
    virtual void ActivateBonus(int entityID) = 0;

    engine::Handle<engine::GameObject> bonusPanel;   // parent of the power slots
    engine::Handle<engine::GameObject> weaponsPanel; // parent of the special ammunition slots
};

} // namespace game
