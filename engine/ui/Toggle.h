#pragma once
// An on/off switch (the rumble option, remember-me, tabs in a toggle group).
#include "engine/core/Handle.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine
{

class Graphic;
class ToggleGroup;

class Toggle final : public Selectable
{
public:
    void OnEnable() override;
    void OnDestroy(DestroyReason reason) override;
    bool HandlesUiEvent(UiEventType type) const override;
    void OnUiEvent(const UiEventData& data) override;

    bool IsOn() const { return isOn_; }
    // Raises onValueChanged when the value changes.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    // Flips the value as a player's click does (a group may refuse to turn the last one off).
    void InternalToggle();
    void SetGroup(ToggleGroup* group);
    ToggleGroup* Group() const { return group_.Get(); }

    UiEvent<bool> onValueChanged;
    Handle<Graphic> graphic; // the check mark, shown while on

private:
    void Set(bool on, bool notify);

    bool isOn_ = false;
    Handle<ToggleGroup> group_;
};

} // namespace engine
