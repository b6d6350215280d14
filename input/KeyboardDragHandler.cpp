/*
 * Moves the panel by the gap between its pivot and the pointer, both taken to world space, after
 * clamping the pointer to the canvas's screen size.
 */
#include "input/KeyboardDragHandler.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace game
{

bool KeyboardDragHandler::HandlesUiEvent(engine::UiEventType type) const
{
    return type == engine::UiEventType::BeginDrag || type == engine::UiEventType::Drag ||
           type == engine::UiEventType::EndDrag;
}

void KeyboardDragHandler::OnUiEvent(const engine::UiEventData& data)
{
    if (data.type == engine::UiEventType::EndDrag)
        return;
    auto* rect = GetComponent<engine::RectTransform>();
    const engine::Canvas* canvas = rect ? rect->GetCanvas() : nullptr;
    // Without a rect or canvas there is no screen size to clamp to, so the raw pointer position is
    // used.
    if (!canvas)
    {
        GetTransform().SetPosition(data.position);
        return;
    }
    const engine::Vec2 screen{std::clamp(data.position.x, 0.0f, canvas->screenSize.x),
                              std::clamp(data.position.y, 0.0f, canvas->screenSize.y)};
    rect->Sync();
    const engine::Vec2 target = canvas->ScreenToWorld(screen);
    const engine::Vec2 now = GetTransform().Position();
    const engine::Transform* parent = GetTransform().Parent();
    // Subtracting two converted points cancels the parent's offset but keeps its scale: under a
    // parent scaled by 2, a world move of 10 adds 5.
    const engine::Vec2 move =
        parent ? parent->InverseTransformPoint(target) - parent->InverseTransformPoint(now) : target - now;
    rect->anchoredPosition = rect->anchoredPosition + move;
    GetTransform().SetLocalZ(0.0f);
}

} // namespace game
