#pragma once
// Lets the player drag the on-screen keyboard panel: while dragged, the panel's pivot follows
// the pointer, kept on the screen so the panel cannot be lost off its edge.
#include "engine/core/Component.h"
#include "engine/ui/UiEventHandler.h"

namespace game
{

class KeyboardDragHandler final : public engine::Component, public engine::UiEventHandler
{
public:
    bool HandlesUiEvent(engine::UiEventType type) const override;
    // Called from the event system's frame hook; position in screen pixels from the top left.
    void OnUiEvent(const engine::UiEventData& data) override;
};

} // namespace game
