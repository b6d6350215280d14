#pragma once
// A covered passage (trees, roofs, an overhang) that turns half transparent while the player's
// ship is close to it, so the ship stays visible underneath.
#include "core/TimedUpdateClass.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

#include <vector>

namespace engine
{
class GameObject;
class ShapeRenderer;
class SpriteRenderer;
} // namespace engine

namespace game
{

class HiddenPath final : public TimedUpdateClass
{
public:
    void OnCreate() override;
    // Once a second.
    void TimedUpdate(float globalDeltaTime) override;

    void RefreshDistance();
    // state 1 fades to half transparent, 0 back to opaque, one renderer a frame.
    engine::Routine ChangeAlpha(float duration, int state);

    engine::Handle<engine::GameObject> mainPlayer;
    bool transitionDone = false;
    float distanceMax = 10.0f;
    float distance = 0.0f;
    std::vector<engine::Handle<engine::SpriteRenderer>> objectSprites;
    std::vector<engine::Handle<engine::ShapeRenderer>> objectShapes;
};

} // namespace game
