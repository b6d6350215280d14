#pragma once
// On a player's kick button (its object named by the player's user id): a click asks the match
// to kick that player, which only the master does and only in the gold run.
#include "engine/core/Component.h"

namespace game
{

class ButtonRequestManager final : public engine::Component
{
public:
    void OnStart() override;
    void OnCLickEventTreatment();
};

} // namespace game
