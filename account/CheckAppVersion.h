#pragma once
// Asks the backend every 16 s, while a player is logged in, whether this version is still
// released; an answer that leaves it out opens the version-obsolete scene.
#include "core/DataBaseHttpCallController.h"
#include "engine/core/Routine.h"

#include <string>

namespace game
{

class CheckAppVersion final : public DataBaseHttpCallController
{
public:
    void OnStart() override;
    // dt: scaled seconds.
    void OnUpdate(float dt) override;

    void LoadGameSettingApplicationDefinition();

    float Period = 4.0f;
    float currentDelay = 0.0f;
    float globalDeltaTime = 0.0f;

private:
    // A check of its own: several may be out at once, each answer is judged when it comes.
    engine::Routine Ask(std::string url);
};

} // namespace game
