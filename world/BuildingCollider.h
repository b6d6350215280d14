#pragma once
// A destructible building on the shore (house, warehouse, hut): three damage states at thirds of
// its hit points, smoke and flames, a fire that keeps eating it, then ruins.
#include "core/TimedUpdateClass.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/render/Sprite.h"
#include "solo/ShoreHitReceiver.h"

#include <array>
#include <string>
#include <vector>

namespace engine
{
class AudioSource;
class GameObject;
class ParticleSystem;
} // namespace engine

namespace game
{

class BuildingCollider final : public TimedUpdateClass, public ShoreHitReceiver
{
public:
    enum class State
    {
        Intact,
        Smouldering,
        Blazing,
        Ruined
    };

    // Needs a sprite renderer, a 2D collider and a SpriteShadow on its object.
    void OnCreate() override;
    // Every second: the fire tick and the fire loop's place.
    void TimedUpdate(float globalDeltaTime) override;

    // A hit: ignored when not positive or when the building lies in ruins.
    void TreatDamage(int damage);
    // Shows the state hitNbr stands in, with its effects. Also for hitNbr set from outside.
    void TreatDisplayStatus();
    // Re-applies only the sprite of the current state.
    void TreatSetSprite();
    void RaiseDamage();
    void CheckDamage();
    void CheckFire();
    void CheckSoundData(engine::AudioSource& source) const;
    float GetPanForSound(const engine::GameObject& object) const;
    float GetVolumeForSound(const engine::GameObject& object) const;
    engine::Routine ChangeSprite(int changeSprite);
    engine::Routine GetShadow();

    State CurrentState() const;

    ShoreKind GetShoreKind() const override { return ShoreKind::Building; }
    int GetMaxHits() const override { return maxHits; }
    void ReceiveShoreHit(int damage) override { TreatDamage(damage); }
    bool IsShownForBlast() const override;

    std::string id;                              // unique on the map, the same on every client
    std::vector<engine::SpritePtr> spriteStates; // first damage state, second, ruins
    std::string Smoke;
    std::string Fire; // removes itself when done: a new one lands with every blazing hit
    std::string Ashes;
    std::string Burn; // stays attached while burning; has a child effect "ShipSmoke"
    std::string buildingHit;
    std::vector<engine::AudioClipPtr> buildingCollapse;
    engine::AudioClipPtr buildingFire;
    float soundTimer = 0.0f;
    float timerBtwStates = 0.0f; // scaled seconds between a state change and its sprite
    int maxHits = 0;
    float timerChange = 0.0f;
    float maxTime = 10.0f; // seconds between fire ticks
    std::array<float, 3> shadowSizeX{};
    std::array<float, 3> shadowSizeY{};
    engine::Handle<engine::ParticleSystem> smokeParticle;
    engine::Handle<engine::ParticleSystem> fireParticle;
    engine::Handle<engine::ParticleSystem> ashesParticle;
    engine::Handle<engine::ParticleSystem> burningParticle;
    engine::Handle<engine::GameObject> shadowShip;
    bool fireOn = false;
    int hitNbr = 0;

private:
    void Collapse(bool withSound);
    void StopFire();
    void SetShadowOffset(int entry);
};

} // namespace game
