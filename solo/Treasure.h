#pragma once
// Gold and speed pick-ups adrift on the sea, and the wind zones that raise a speed pick-up as the
// ship sails through. Contacts are tested once a second of game time, so a frozen game picks
// nothing up.
#include "core/TimedUpdateClass.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

#include <string>

namespace engine
{
class Animator;
class GameObject;
class Text;
} // namespace engine

namespace game
{

class Treasure final : public TimedUpdateClass
{
public:
    void OnStart() override;
    void TimedUpdate(float globalDeltaTime) override;

    void MoreGold();
    engine::Routine DestroyBonus();
    engine::Routine DestroySpeedBonus(engine::Handle<engine::GameObject> raised);

    std::string speedBoost; // template path; set on a wind zone only
    bool windZone = false;
    int distanceForContact = 25;
    float distance = 0.0f;
    bool isLocked = false;
    engine::AudioClipPtr goldClip;
    engine::Handle<engine::Animator> goldAnim;
    engine::Handle<engine::Text> goldPlus;
};

} // namespace game
