#pragma once
// Links a scene object to a selectable element (the element to focus for it); no behaviour.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine
{
class Selectable;
}

namespace game
{

class ObjectLinked final : public engine::Component
{
public:
    engine::Handle<engine::Selectable> objectSelected;
};

} // namespace game
