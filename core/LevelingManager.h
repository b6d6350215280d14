#pragma once
// Placeholder a scene may carry; it has no behaviour.
#include "engine/core/Component.h"

namespace game
{

class LevelingManager final : public engine::Component
{
public:
    void EngGameTreatment() {}
};

} // namespace game
