/*
 * Plays a projectile's sound once and keeps its pan and volume in step with the projectile's
 * position. OnStart looks up the audio source and the parent object, then TreatRealTimeSound picks
 * a clip and starts it. OnUpdate repeats the placing each frame until the source stops.
 */
#include "core/BulletRealTimeSoundManager.h"

#include "core/GameConfigurationManager.h"
#include "core/SoundPlayerManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"

namespace game
{

void BulletRealTimeSoundManager::OnStart()
{
    audioSource = GetComponent<engine::AudioSource>();
    sourceForTreatSound = GetObject().Parent();
    TreatRealTimeSound();
}

// The kinds are tested in a fixed order and the first true flag wins: with ISLongShot and isOil
// both set, a long-shot clip plays. No flag at all means a simple shot.
void BulletRealTimeSoundManager::TreatRealTimeSound()
{
    engine::AudioSource* source = audioSource.Get();
    const engine::GameObject* projectile = sourceForTreatSound.Get();
    if (!source || !projectile)
        return;
    engine::AudioClipPtr clip;
    if (ISLongShot)
        clip = RandomOf(longShotCannonsClip);
    else if (isGrosseBertha)
        clip = berthaClip;
    else if (isMines)
        clip = RandomOf(minesClip);
    else if (isOil)
        clip = RandomOf(oilClip);
    else if (isFirebrand)
        clip = firebrandClip;
    else if (isDragon)
        clip = dragonClip;
    else
        clip = RandomOf(simpleShotCannonsClip);
    source->clip = clip;
    // Placed before Play, so the sound does not start with the source's old pan and volume.
    Place(*source, *projectile);
    source->Play();
}

void BulletRealTimeSoundManager::OnUpdate(float /*dt*/)
{
    engine::AudioSource* source = audioSource.Get();
    const engine::GameObject* projectile = sourceForTreatSound.Get();
    if (source && projectile && source->IsPlaying())
        Place(*source, *projectile);
}

void BulletRealTimeSoundManager::Place(engine::AudioSource& source, const engine::GameObject& projectile)
{
    source.SetPanStereo(SoundPlayerManager::getPanForSound(projectile));
    // The setting is a percentage: a distance volume of 0.8 at setting 50 gives 0.4.
    source.SetVolume(SoundPlayerManager::getVolumeForSound(projectile) *
                     GameConfigurationManager::Get().SFXVolumeSetting / 100.0f);
}

engine::AudioClipPtr BulletRealTimeSoundManager::RandomOf(const std::vector<engine::AudioClipPtr>& clips)
{
    // An empty list has no valid index to draw, so it yields null, and the source is then given no
    // clip.
    if (clips.empty())
        return nullptr;
    return clips[static_cast<std::size_t>(Instance().GetRandom().Range(0, static_cast<int>(clips.size())))];
}

} // namespace game
