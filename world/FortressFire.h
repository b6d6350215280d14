#pragma once
// A hostile fort cannon: when the player's ship comes near and lies in its line of fire, a salvo
// of cannon balls leaves its muzzle points, then it reloads. The gold multiplier shortens the
// reload and lengthens the range.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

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

class FortressFire final : public engine::Component
{
public:
    // Balls of forts and allied cannons carry this shooter id: no ship has it.
    static constexpr int FORT_SHOOTER_ID = -1;

    // Set up only in the gold run and the challenge; elsewhere the cannon never fires.
    void OnCreate() override;
    void OnUpdate(float dt) override;

    void Shoot();

    // Reload seconds for a gold multiplier.
    static float ReloadFor(int multiplier);
    // Range of the line-of-fire rays.
    static float RangeFor(int multiplier);

    std::string shotPrefab; // the ball template, with a CannonBulletMove
    float speed = 0.0f;
    std::vector<engine::Handle<engine::GameObject>> cannonball; // muzzle points, one ball each
    std::vector<engine::AudioClipPtr> cannonsClip;
    float shootCooldown = 8.0f;
    float reloadingTime = 0.0f;
    engine::Handle<PlayerController> playerControl;
    engine::Handle<SoundPlayerManager> soundMana;

private:
    bool MayBeInLine(engine::Vec2 target, float range) const;

    bool setUp_ = false;
};

} // namespace game
