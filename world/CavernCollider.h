#pragma once
// A cavern mouth in the shore rocks: intact until a heavy blast spends its hit points, then caved
// in, with dust, a collapse sound and its box collider gone. Cannon balls pass it by.
#include "core/TimedUpdateClass.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/render/Sprite.h"
#include "solo/ShoreHitReceiver.h"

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

class CavernCollider final : public TimedUpdateClass, public ShoreHitReceiver
{
public:
    // Needs a sprite renderer and a box collider on its object.
    void OnCreate() override;
    void TimedUpdate(float globalDeltaTime) override;

    // A blast: ignored when not positive or once caved in.
    void TreatDamage(int damage);
    void TreatSetSprite();
    void CheckDamage();
    void CheckSoundData(engine::AudioSource& source) const;
    float GetPanForSound(const engine::GameObject& object) const;
    float GetVolumeForSound(const engine::GameObject& object) const;
    engine::Routine ChangeSprite(int changeSprite);

    bool IsCollapsed() const { return hitNbr >= maxHits; }

    ShoreKind GetShoreKind() const override { return ShoreKind::Cavern; }
    int GetMaxHits() const override { return maxHits; }
    void ReceiveShoreHit(int damage) override { TreatDamage(damage); }
    bool IsShownForBlast() const override { return IsEnabled(); }

    std::string id;
    std::vector<engine::SpritePtr> spriteStates; // the caved-in cavern
    std::string Ashes;
    std::string buildingHit;
    std::vector<engine::AudioClipPtr> buildingCollapse;
    float soundTimer = 0.0f;
    float timerBtwStates = 0.0f;
    int maxHits = 0;
    float timerChange = 0.0f;
    float maxTime = 10.0f;
    engine::Handle<engine::ParticleSystem> ashesParticle;
    int hitNbr = 0;

private:
    void CaveIn();
};

} // namespace game
