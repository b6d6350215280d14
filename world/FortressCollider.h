#pragma once
// A fort segment (wall, tower): a destructible shore building that also carries the fort's
// cannons, silences them while it lies in ruins, and rebuilds itself: 30 s after its collapse a
// repair site refills the fort's bar, then the segment stands intact with its cannons again.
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
class Collider;
class GameObject;
class ParticleSystem;
} // namespace engine

namespace game
{

class AllyFire;
class FortHealthController;
class FortressFire;

class FortressCollider final : public TimedUpdateClass, public ShoreHitReceiver
{
public:
    static constexpr const char* CANVAS_NAME = "FortressCanvas";
    static constexpr const char* ALLIED_MARK = "Allied_";
    static constexpr const char* INACTIVE = "Inactive";
    static constexpr const char* ACTIVE = "Active";

    // Needs a sprite renderer, a 2D collider, a SpriteShadow and a child "FortressCanvas".
    void OnCreate() override;
    // Every 0.25 s: fire ticks, the fire loop's place and the repair.
    void TimedUpdate(float globalDeltaTime) override;

    // A hit; ignored when not positive or while ruined or repairing. The fort's bar is
    // recomputed in every case.
    void TreatDamage(int damage);
    // "Inactive" or "Active": the segment's cannons (its allied ones for an "Allied_" segment).
    // Any other text does nothing.
    void DeactivateCannons(const std::string& state);
    void ReturnToNormal();
    void PlaceFortressCanvas();
    void CheckFire();
    void RaiseDamage();
    void CheckDamage();
    void CheckSoundData(engine::AudioSource& source) const;
    float GetPanForSound(const engine::GameObject& object) const;
    float GetVolumeForSound(const engine::GameObject& object) const;
    engine::Routine ChangeSprite(int changeSprite);
    engine::Routine PrepairRepairs();
    engine::Routine GetShadow();

    // Hidden by the map's culling: the cannons rest too, whatever the segment's state, and get it
    // back when shown. The segment itself keeps its timers, so it still silences its cannons and
    // repairs while hidden.
    void SetCulled(bool culled);
    bool IsCulled() const { return culled_; }
    bool IsRuined() const { return hitNbr >= maxHits; }
    bool CannonsSilenced() const { return silenced_; }

    ShoreKind GetShoreKind() const override { return ShoreKind::Fortress; }
    int GetMaxHits() const override { return maxHits; }
    void ReceiveShoreHit(int damage) override { TreatDamage(damage); }
    bool IsShownForBlast() const override;

    std::string id; // the object's name and a number from 1 to 999, set at creation
    std::vector<engine::SpritePtr> spriteStates;
    engine::SpritePtr repairSprite;
    engine::SpritePtr cleanSprite;
    std::string Smoke;
    std::string Fire;
    std::string Ashes;
    std::string Burn;
    std::string wrenchRepair;
    std::string buildingHit;
    std::vector<engine::AudioClipPtr> buildingCollapse;
    engine::AudioClipPtr buildingFire;
    float soundTimer = 0.0f;
    float timerBtwStates = 0.0f;
    int hitNbr = 0;
    int maxHits = 0;
    float timerChange = 0.0f;
    float maxTime = 10.0f;
    float timeBeforeRepair = 30.0f; // scaled seconds from the collapse to the repair site
    float limitRepairTime = 30.0f;  // periodic steps a repair takes
    float timerRepair = 0.0f;
    std::array<float, 3> shadowSizeX{};
    std::array<float, 3> shadowSizeY{};
    engine::Handle<engine::ParticleSystem> smokeParticle;
    engine::Handle<engine::ParticleSystem> fireParticle;
    engine::Handle<engine::ParticleSystem> ashesParticle;
    engine::Handle<engine::ParticleSystem> burningParticle;
    engine::Handle<engine::ParticleSystem> wrench;
    engine::Handle<engine::GameObject> shadowShip;
    engine::Handle<engine::Collider> fortressCollider;
    std::vector<engine::Handle<FortressFire>> cannons;
    std::vector<engine::Handle<AllyFire>> allyCannons;
    engine::Handle<FortHealthController> fortHealth;
    bool fireOn = false;
    bool dead = false;
    float repairPart = 0.0f;
    float damagesDone = 0.0f;

private:
    void Collapse(bool withSound);
    void StopFire();
    void SetShadowOffset(int entry);
    void ApplyCannons();
    void RecomputeBar();

    bool silenced_ = false;
    bool culled_ = false;
};

} // namespace game
