#pragma once
// The full listener contract: the master contract plus the fire buttons and the menu flag.
#include "input/InputManagerMasterListenerInterface.h"

namespace game
{

class InputManagerListenerInterface : public InputManagerMasterListenerInterface
{
public:
    // Asked in every step of the dispatch; true keeps the d-pad out of the horizontal value.
    virtual bool IsMenu() = 0;
    // Vertical input is not dispatched: the dispatch never calls these three.
    virtual void JoysticTop() = 0;
    virtual void JoysticBottom() = 0;
    virtual void JoysticVerticallNeutral() = 0;
    // LeftFire starts and is canceled; RightFire starts and is canceled.
    virtual void FireOneButtonDown() = 0;
    virtual void FireOneButtonUp() = 0;
    virtual void FireTwoButtonDown() = 0;
    virtual void FireTwoButtonUp() = 0;
    // Whether the listener's own movement is allowed; the dispatch never asks.
    virtual bool IsPlayerMoveAvailable() = 0;
};

} // namespace game
