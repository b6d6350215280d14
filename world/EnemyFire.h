#pragma once
// A bot's broadsides, on a child of the ship whose own children are the cannon points (left of
// the keel fire to port, right to starboard). Each side watches for the player with two rays and
// fires when it is in its arc; the bot's level decides how often a special shot replaces a volley.
#include "core/ShipDefinition.h"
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

class EnemyFire final : public engine::Component
{
public:
    enum class Volley
    {
        Skip,
        Normal,
        Chained,
        Dragon,
        Firebrand
    };

    static constexpr float PLAYER_RANGE = 30.0f;
    static constexpr float OUT_OF_RANGE_RECHECK = 0.5f; // seconds
    static constexpr float RELOAD_SECONDS = 3.0f;
    static constexpr float NORMAL_GAP = 0.5f; // seconds between two cannons of a volley

    // The volley a side fires from its draws: r from Random(1, 10 - level), s from Random(1, 4).
    static Volley VolleyFor(int r, int s, int level, bool ambush);

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate(float dt) override;

    // (Re)reads the cannon points and the shot figures of the owning ship's definition.
    void ReloadCanon();
    void Fire(const std::vector<engine::Handle<engine::GameObject>>& cannons, engine::Vec2 direction);
    // Fires one ball after `delay` scaled seconds.
    engine::Routine NextCannon(std::string bullet, engine::Handle<engine::GameObject> spanwPoint, float delay,
                               engine::Vec2 direction, std::string type);

    std::string normalBullet;
    std::string chainedBullet;
    std::string dragonBullet;
    std::string firebrandBullet;
    engine::Handle<engine::GameObject> target;
    std::vector<engine::Handle<engine::GameObject>> cannonballsLeft;
    std::vector<engine::Handle<engine::GameObject>> cannonballsRight;
    int cannonSidedNumber = 0;
    int cannonNumberUnlocked = 0;
    bool isBig = false;
    int bulletSpeed = 0;
    int bulletDamage = 0;
    ShipDefinition::ShipCannonType cannonType = ShipDefinition::ShipCannonType::AutoFire;
    float randDelayForShoot = 0.0f;
    std::vector<engine::AudioClipPtr> cannonsClip;
    engine::AudioClipPtr chainedClip;
    engine::AudioClipPtr dragonClip;
    engine::AudioClipPtr firebrandClip;
    float shootLeftCooldown = 0.0f;
    float shootRightCooldown = 0.0f;
    float reloadingLeftTime = RELOAD_SECONDS;
    float reloadingRightTime = RELOAD_SECONDS;
    engine::Handle<SoundPlayerManager> soundMana;

private:
    bool SideSees(engine::Vec2 a, engine::Vec2 b, std::string& hitName, bool& firstHit) const;
    int Level() const;
    bool IsAmbush() const;
    void Sound(const engine::AudioClipPtr& clip);
};

} // namespace game
