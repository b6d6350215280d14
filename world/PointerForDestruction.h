#pragma once
// The marker over a building a story step asks the player to destroy.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine
{
class GameObject;
} // namespace engine

namespace game
{

class PointerForDestruction final : public engine::Component
{
public:
    engine::Handle<engine::GameObject> target; // the building; cleared once it lies in ruins
};

} // namespace game
