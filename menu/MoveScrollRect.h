#pragma once
// A scroll view that the pad's moves scroll smoothly: each move in one direction speeds it up, and
// the speed dies away by a tenth each frame. Sits beside the object's ScrollRect.
#include "engine/core/Component.h"
#include "engine/ui/UiEventHandler.h"

namespace game
{

class MoveScrollRect final : public engine::Component, public engine::UiEventHandler
{
public:
    static constexpr float speedMultiplier = 0.1f;
    static constexpr float SPEED_KEPT = 0.9f; // per frame

    bool HandlesUiEvent(engine::UiEventType type) const override;
    void OnUiEvent(const engine::UiEventData& data) override;
    void OnUpdate(float dt) override;

    // A move of the pad or keys: x right, y up.
    void OnMove(float x, float y);

    float xSpeed = 0.0f; // normalised units per frame, before the multiplier
    float ySpeed = 0.0f;
    float hPos = 0.0f;
    float vPos = 0.0f;
};

} // namespace game
