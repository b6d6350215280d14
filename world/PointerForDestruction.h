#pragma once
// The marker over a building a story step asks the player to destroy.
#include "engine/Component.h"
#include "engine/Handle.h"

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
