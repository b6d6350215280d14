#pragma once
// A pressable widget: clicks by pointer, by submit on the focused button, or from code.
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine
{

class Button : public Selectable
{
public:
    bool HandlesUiEvent(UiEventType type) const override;
    void OnUiEvent(const UiEventData& data) override;

    // What a player's click does: raises onClick when the button is active and interactable.
    // onClick.Invoke() raises it from code whatever the state.
    void Press();

    UiEvent<> onClick;
    UiEvent<const UiEventData&> onPointerDown;
    UiEvent<const UiEventData&> onPointerUp;
};

} // namespace engine
