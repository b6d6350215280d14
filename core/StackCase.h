#pragma once
// The record on one item stack button: which consumable the slot holds and the ship's stack size.
#include "engine/core/Component.h"

#include <string>

namespace game
{

class StackCase : public engine::Component
{
public:
    int EntityID = 0; // 0 on an empty slot
    std::string bonusName;
    int quantity = 0;
    bool isActive = false;
    int maxQuantity = 0;
    float resetTimer = 0.0f;
};

} // namespace game
