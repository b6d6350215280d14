#pragma once
// What every screen or ship that takes the player's input answers to: the axis, the touch poll and
// the button forwards of the input dispatch. A listener is a scene component; the dispatch holds
// it by handle, so a listener that is gone is simply never called again.

namespace game
{

class InputManagerMasterListenerInterface
{
public:
    virtual ~InputManagerMasterListenerInterface() = default;

    // Each frame of the dispatch's step, from the chosen horizontal value: below -0.1, above 0.1,
    // or within +-0.1.
    virtual void JoysticLeft() = 0;
    virtual void JoysticRight() = 0;
    virtual void JoysticHorizontalNeutral() = 0;
    // Each frame while a touchscreen is present, touched or not: the listener reads the touches.
    virtual void ClickOnScreen() = 0;
    // On press of Reload, Options and Inventory and Stop; on release of Map and Score.
    virtual void RepairButtonUp() = 0;
    virtual void OptionsButtonUp() = 0;
    virtual void MiniMapButtonUp() = 0;
    virtual void PowerStackButtonUp() = 0;
    virtual void StopButtonUp() = 0;
    virtual void SelectPadButtonUp() = 0;
    // Asked before every forward and at the start of every step; false blocks them all.
    virtual bool IsAnyButtonActionAvailable() = 0;
};

} // namespace game
