/*
 * Turns single moves of the pad or keys into a scroll that coasts to rest. A move event only
 * changes the stored speed; the update of each frame applies that speed to the ScrollRect and then
 * lets it fade. A click or the start of a drag selects this object.
 */
#include "menu/MoveScrollRect.h"

#include "engine/core/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

namespace game
{

bool MoveScrollRect::HandlesUiEvent(engine::UiEventType type) const
{
    return type == engine::UiEventType::Move || type == engine::UiEventType::PointerClick ||
           type == engine::UiEventType::BeginDrag;
}

void MoveScrollRect::OnUiEvent(const engine::UiEventData& data)
{
    switch (data.type)
    {
    case engine::UiEventType::Move:
        switch (data.moveDir)
        {
        case engine::MoveDirection::Left:
            OnMove(-1.0f, 0.0f);
            break;
        case engine::MoveDirection::Right:
            OnMove(1.0f, 0.0f);
            break;
        case engine::MoveDirection::Up:
            OnMove(0.0f, 1.0f);
            break;
        case engine::MoveDirection::Down:
            OnMove(0.0f, -1.0f);
            break;
        default:
            break;
        }
        break;
    case engine::UiEventType::PointerClick:
    case engine::UiEventType::BeginDrag:
        // The drag itself is the scroll view's own.
        if (engine::EventSystem* events = engine::EventSystem::Current(Instance()))
            events->SetSelectedGameObject(&GetObject());
        break;
    default:
        break;
    }
}

void MoveScrollRect::OnMove(float x, float y)
{
    // From rest, three moves in a row give 0.1, 0.3 and 0.7. A move against the motion just
    // reverses it: 0.3 becomes -0.1.
    xSpeed += (std::fabs(xSpeed) + 0.1f) * x;
    ySpeed += y * (std::fabs(ySpeed) + 0.1f);
}

void MoveScrollRect::OnUpdate(float /*dt*/)
{
    auto* scroll = GetComponent<engine::ScrollRect>();
    if (!scroll)
        return;
    // Read afresh each frame, so a drag in between is kept. One move from rest shifts 0.01 at
    // first and about 0.1 in total.
    const engine::Vec2 now = scroll->NormalizedPosition();
    hPos = now.x + xSpeed * speedMultiplier;
    vPos = now.y + ySpeed * speedMultiplier;
    xSpeed *= SPEED_KEPT;
    ySpeed *= SPEED_KEPT;
    if (scroll->movementType == engine::ScrollMovementType::Clamped)
    {
        hPos = std::clamp(hPos, 0.0f, 1.0f);
        vPos = std::clamp(vPos, 0.0f, 1.0f);
    }
    if (xSpeed != 0.0f || ySpeed != 0.0f || hPos != now.x || vPos != now.y)
        scroll->SetNormalizedPosition({hPos, vPos});
}

} // namespace game
