#pragma once
// The flight sound of a projectile, on a child of the projectile: a clip chosen by the kind of
// shot, kept at the projectile's distance and side from the local ship while it plays.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <vector>

namespace engine
{
class AudioSource;
class GameObject;
} // namespace engine

namespace game
{

class BulletRealTimeSoundManager : public engine::Component
{
public:
    // The kind flags are read here, once: the spawner sets them before the first frame.
    void OnStart() override;
    void OnUpdate(float dt) override;

    void TreatRealTimeSound();
    // Pans and sets the volume of a projectile's sound from where the projectile is now, with the
    // effects volume setting; for every frame the sound plays.
    static void Place(engine::AudioSource& source, const engine::GameObject& projectile);

    std::vector<engine::AudioClipPtr> simpleShotCannonsClip;
    std::vector<engine::AudioClipPtr> longShotCannonsClip;
    engine::AudioClipPtr berthaClip;
    std::vector<engine::AudioClipPtr> oilClip;
    std::vector<engine::AudioClipPtr> minesClip;
    engine::AudioClipPtr firebrandClip;
    engine::AudioClipPtr dragonClip;
    engine::Handle<engine::AudioSource> audioSource;
    engine::Handle<engine::GameObject> sourceForTreatSound;
    bool ISLongShot = false;
    bool isOil = false;
    bool isGrosseBertha = false;
    bool isMines = false;
    bool isFirebrand = false;
    bool isDragon = false;

private:
    engine::AudioClipPtr RandomOf(const std::vector<engine::AudioClipPtr>& clips);
};

} // namespace game
