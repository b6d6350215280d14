#pragma once
// A team turret on the shore of a team match: it watches two rays ahead and fires a volley of
// turret shots at a live ship of the other side, then reloads. The room's master fires for the
// whole room, so a ship in front of a turret takes one volley however many players are in.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

#include <string>
#include <vector>

namespace engine
{
class GameInstance;
class GameObject;
} // namespace engine

namespace game
{

class SoundPlayerManager;

class TDMFortress final : public engine::Component
{
public:
    static constexpr const char* TEMPLATE = "Online/TeamTurret";
    static constexpr float RAY_LENGTH = 50.0f;
    static constexpr engine::Vec2 UPPER_RAY{1.0f, 0.25f}; // local directions
    static constexpr engine::Vec2 LOWER_RAY{1.0f, -0.25f};

    void OnStart() override;
    // Acts only while the match is in game.
    void OnUpdate(float dt) override;

    void Shoot();

    std::string shotPrefab;
    float speed = 0.0f;
    std::vector<engine::Handle<engine::GameObject>> cannonball; // muzzles, one shot each
    int turretTeamNumber = 1;
    std::vector<engine::AudioClipPtr> cannonsClip;
    float shootCooldown = 2.0f; // seconds; before start the reload time, then the time to the next volley
    float reloadingTime = 0.0f;
    engine::Handle<SoundPlayerManager> soundMana;

private:
    bool FiresForTheRoom() const;
};

// The turret placed by the online map files: "team" 1 (black) or 2 (red).
void RegisterTeamTurretTemplate(engine::GameInstance& instance);

} // namespace game
