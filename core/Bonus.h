#pragma once
// A loot pick-up floating on the water (objects named "Bonus_..."): the HUD feedback when a ship
// takes it, and in solo play its removal 30 s after it appeared. The ships decide whether they
// can take it and store the item themselves, then call PickBonus.
#include "core/TimedUpdateClass.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

namespace engine
{
class Animator;
class GameObject;
} // namespace engine

namespace game
{
class SoundPlayerManager;

class Bonus final : public TimedUpdateClass
{
public:
    static constexpr float SOLO_LIFETIME = 30.0f; // scaled seconds
    static constexpr const char* BONUS_ANIM = "GamePanel/bonusAnim";
    static constexpr const char* STACK_ANIM = "GamePanel/RightColumn/ButtonsGrid/StackButton";

    void OnStart() override;
    // Once a second: online, where the HUD comes and goes with respawns, the links are renewed.
    void TimedUpdate(float globalDeltaTime) override;

    // The pick-up feedback; in solo play the pick-up is then removed at once.
    void PickBonus();
    engine::Routine DestroyBonus();

    engine::AudioClipPtr bonusPickUp;
    engine::Handle<engine::Animator> bonusAnim;
    engine::Handle<engine::Animator> stackAnim;
    engine::Handle<engine::GameObject> mainPlayer;
    engine::Handle<engine::GameObject> canvas;
    engine::Handle<SoundPlayerManager> soundMana;
    bool isLocked = false;

private:
    void FindHud();
};

} // namespace game
