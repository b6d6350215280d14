#pragma once
// The fire buttons of the HUD as the ship that owns the cannons hears them. The solo and the
// online ship implement it beside their input listener (the same four operations), so the
// cannons can wire the buttons without knowing the input layer.
namespace game
{

class FireButtonsListener
{
public:
    virtual ~FireButtonsListener() = default;

    virtual void FireOneButtonDown() = 0; // left side
    virtual void FireOneButtonUp() = 0;
    virtual void FireTwoButtonDown() = 0; // right side
    virtual void FireTwoButtonUp() = 0;
};

} // namespace game
