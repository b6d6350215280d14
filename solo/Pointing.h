#pragma once
// Marks with a short-lived pointer the place on the sea where the player tapped or clicked.
#include "engine/core/Component.h"

#include <string>

namespace game
{

class Pointing final : public engine::Component
{
public:
    void OnStart() override;
    void OnUpdate(float dt) override;

    std::string destinationPointer; // template path of the marker

private:
    void Mark(engine::Vec2 screen);
};

} // namespace game
