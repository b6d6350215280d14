#pragma once
// One side of a merchant's guns, on its side trigger ("LeftTrigger" or "RightTrigger"): while the
// player's ship stays in the trigger, from multiplier 2 on, the side fires its cannons one after
// the other, 0.2 s apart, along the trigger's right axis.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

#include <string>
#include <vector>

namespace engine
{
class GameObject;
}

namespace game
{
class SoundPlayerManager;

class MerchantFire final : public engine::Component
{
public:
    static constexpr float SHOT_GAP = 0.2f; // seconds between two cannons of a broadside

    void OnStart() override;
    void OnUpdate(float dt) override;
    void OnTriggerStay(engine::Collider& other) override;

    void Shoot();
    engine::Routine LeftFire();
    engine::Routine RightFire();
    void instantiateBullet(engine::Vec2 position, engine::Vec2 direction);

    std::string shotPrefab;
    std::vector<engine::Handle<engine::GameObject>> cannonballsLeft;
    std::vector<engine::Handle<engine::GameObject>> cannonballsRight;
    std::vector<engine::AudioClipPtr> cannonsClip;
    float shootCooldown = 4.0f; // the template value is the reload time
    float reloadingTime = 0.0f;
    int tir = 0;
    int bulletSpeed = 0;
    int bulletDamage = 0;
    engine::Handle<SoundPlayerManager> soundMana;

private:
    // Each broadside keeps its own count, so two overlapping ones skip no cannon.
    engine::Routine Broadside(std::vector<engine::Handle<engine::GameObject>> points);
};

} // namespace game
