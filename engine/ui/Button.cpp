/*
 * Turns pointer clicks and submits into one onClick through Press, and forwards pointer down and
 * up to their own listeners while the button is interactable.
 */
#include "engine/ui/Button.h"

namespace engine
{

bool Button::HandlesUiEvent(UiEventType type) const
{
    return type == UiEventType::PointerClick || type == UiEventType::Submit || Selectable::HandlesUiEvent(type);
}

void Button::OnUiEvent(const UiEventData& data)
{
    // The base class handles the event first, so its work is done before this button's listeners
    // run.
    Selectable::OnUiEvent(data);
    switch (data.type)
    {
    case UiEventType::PointerClick:
    case UiEventType::Submit:
        Press();
        break;
    case UiEventType::PointerDown:
        if (IsInteractable())
            onPointerDown.Invoke(data);
        break;
    case UiEventType::PointerUp:
        if (IsInteractable())
            onPointerUp.Invoke(data);
        break;
    default:
        break;
    }
}

void Button::Press()
{
    if (!IsActiveAndEnabled() || !IsInteractable())
        return;
    onClick.Invoke();
}

} // namespace engine
