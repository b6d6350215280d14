#pragma once
// A cannon of an allied fort: while the player is near it fires single balls at the pirates in
// its line of fire, sooner and harder as the gold multiplier grows. It fires in every solo mode.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <string>
#include <vector>

namespace engine
{
class GameObject;
} // namespace engine

namespace game
{

class PlayerController;
class SoundPlayerManager;

class AllyFire final : public engine::Component
{
public:
    void OnCreate() override;
    void OnUpdate(float dt) override;

    void Shoot();

    static float ReloadFor(int multiplier);

    std::string shotPrefab;
    engine::Handle<PlayerController> playerControl;
    engine::Handle<engine::GameObject> cannonball;
    float shootCooldown = 8.0f;
    float reloadingTime = 0.0f;
    std::vector<engine::AudioClipPtr> cannonsClip;
    engine::Handle<SoundPlayerManager> soundMana;
};

} // namespace game
