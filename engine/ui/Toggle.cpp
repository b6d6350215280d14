/*
 * Keeps a switch's value, its check mark and its group in step. Clicks and submits go through
 * InternalToggle, code goes through the two setters, and both end in Set, which writes the value,
 * shows or hides the graphic, tells the group and then raises the event. The group answers by
 * calling SetIsOn(false) on its other members.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/ToggleGroup.h"

namespace engine
{

void Toggle::OnEnable()
{
    Selectable::OnEnable();
    if (Graphic* g = graphic.Get())
        g->SetEnabled(isOn_);
}

void Toggle::OnDestroy(DestroyReason /*reason*/)
{
    if (ToggleGroup* g = group_.Get())
        g->Unregister(*this);
}

bool Toggle::HandlesUiEvent(UiEventType type) const
{
    return type == UiEventType::PointerClick || type == UiEventType::Submit || Selectable::HandlesUiEvent(type);
}

void Toggle::OnUiEvent(const UiEventData& data)
{
    Selectable::OnUiEvent(data);
    if (data.type == UiEventType::PointerClick || data.type == UiEventType::Submit)
        InternalToggle();
}

void Toggle::SetIsOn(bool on)
{
    Set(on, true);
}

void Toggle::SetIsOnWithoutNotify(bool on)
{
    Set(on, false);
}

void Toggle::InternalToggle()
{
    if (!IsActiveAndEnabled() || !IsInteractable())
        return;
    ToggleGroup* g = group_.Get();
    if (isOn_ && g && !g->allowSwitchOff)
        return; // the group needs one on
    SetIsOn(!isOn_);
}

void Toggle::SetGroup(ToggleGroup* group)
{
    if (ToggleGroup* old = group_.Get())
        old->Unregister(*this);
    group_ = group;
    if (group)
    {
        group->Register(*this);
        if (isOn_)
            group->NotifyToggleOn(*this);
    }
}

void Toggle::Set(bool on, bool notify)
{
    if (isOn_ == on)
        return;
    // Written before the group and the listeners are called, so a nested call that passes the same
    // value stops at the check above.
    isOn_ = on;
    if (Graphic* g = graphic.Get())
        g->SetEnabled(on);
    if (on)
        if (ToggleGroup* g = group_.Get())
            g->NotifyToggleOn(*this);
    if (notify)
        onValueChanged.Invoke(on);
}

} // namespace engine
