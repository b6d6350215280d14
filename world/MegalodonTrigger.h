#pragma once
// The giant shark guarding the open sea beyond a safe circle round this object: a ship that stays
// outside sees its shadow surface nearby, hunt it, and dive; unless the ship gets back inside
// before the shadow is gone, the shark takes it. Online, the kill is a call to the room's master,
// sent by the hunted ship's own client only.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

#include <string>
#include <vector>

namespace engine
{
class AudioSource;
class GameObject;
class ParticleSystem;
class SpriteRenderer;
class TrailRenderer;
} // namespace engine

namespace game
{

class SoundManager;

class MegalodonTrigger final : public engine::Component
{
public:
    static constexpr const char* OBJECT_NAME = "MegalodonTrigger";
    static constexpr const char* DEATH_CALL = "MegalodonDeath";

    struct Quadrants
    {
        Quadrants(std::string quadrantName, bool quadrantState) : name(std::move(quadrantName)), state(quadrantState) {}
        std::string name; // "North West", "North East", "South West" or "South East"
        bool state = true;
    };

    void OnStart() override;
    void OnUpdate(float dt) override;

    void MegalodonSpawn();
    void GetExitWaypoint();
    // The surfacing point round the ship for a quadrant and offsets.
    static engine::Vec2 SurfacingPoint(const std::string& quadrant, engine::Vec2 ship, int dx, int dy);
    engine::Routine MegalodonAppearance(engine::Color start, engine::Color end, float duration);
    // Each attack carries its number: a dive left over from an attack the ship escaped never
    // touches a later shadow, nor kills the ship with that attack's state.
    engine::Routine MegalodonTransition(int attack);
    engine::Routine MegalodonDestroy(int attack);
    engine::Routine MegalodonDeath();

    int Attack() const { return attack_; }
    bool IsOnline() const;

    float safeZoneRay = 60.0f;
    float toSafeZoneCenter = 0.0f;
    int spawnMin = 30;
    int spawnMax = 50;
    float distance = 0.0f;
    std::string megalodonShadow;
    std::string megalodonDeath;
    std::string megalodonWarning;
    std::vector<engine::Handle<engine::GameObject>> MegalodonExitPoints;
    std::vector<float> distanceExitPoints;
    std::vector<Quadrants> megalodonQuadrants;
    engine::AudioClipPtr megalodonSound;
    engine::Handle<SoundManager> soundMana;
    engine::Handle<engine::AudioSource> music;
    engine::Handle<engine::GameObject> megalodonNear;
    engine::Handle<engine::GameObject> megalodonPursuit;
    engine::Handle<engine::TrailRenderer> megalodonTrail;
    engine::Handle<engine::ParticleSystem> megalodonParticle;
    std::vector<engine::Handle<engine::SpriteRenderer>> megalodonSprites;
    engine::Handle<engine::GameObject> mainPlayer;
    engine::Handle<engine::GameObject> warning;
    engine::Handle<engine::SpriteRenderer> boatSprite;
    engine::Color baseMegalodon{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Color spawnMegalodon{0.0f, 0.0f, 0.0f, 0.0f};
    float resetTrigger = 6.0f;
    float transitionTimer = 0.0f;
    bool outZone = false;
    bool transition = false;
    bool death = false;

private:
    void DestroyWarning();
    void DropShadow();
    bool ShipAlive() const;
    bool IsHuntingClient() const;

    int attack_ = 0;      // the current attack's number
    int destroying_ = -1; // the attack a MegalodonDestroy is already under way for
    engine::Handle<engine::AudioSource> addedSource_;
};

} // namespace game
