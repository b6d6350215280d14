/*
 * Start looks the three sources up by object name, applies the configured volumes and only then
 * starts a track, so the first one already plays at the player's level. From then on the update
 * polls the music source on a timer and hands a silent one to the same random pick. A source that
 * was not found turns its steps into no-ops.
 */
#include "menu/SoundManagerMenu.h"

#include "core/GameConfigurationManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace game
{

namespace
{

engine::AudioSource* SourceNamed(engine::Scene& scene, const char* name)
{
    engine::GameObject* o = scene.Find(name);
    return o ? o->GetComponent<engine::AudioSource>() : nullptr;
}

} // namespace

void SoundManagerMenu::OnStart()
{
    menuMusic = SourceNamed(GetScene(), MUSIC_SOURCE);
    menuSFX = SourceNamed(GetScene(), SFX_SOURCE);
    menuVoices = SourceNamed(GetScene(), VOICES_SOURCE);
    UpdateVolumeTreatment();
    PlayRandomTrack();
}

void SoundManagerMenu::OnUpdate(float dt)
{
    musicReboot += dt;
    if (musicReboot < MUSIC_CHECK_SECONDS)
        return;
    // The surplus is dropped, so checks lie at least five seconds apart and a track ending just
    // after one leaves that much silence.
    musicReboot = 0.0f;
    if (engine::AudioSource* music = menuMusic.Get(); music && !music->IsPlaying())
        PlayRandomTrack();
}

void SoundManagerMenu::UpdateVolumeTreatment()
{
    const GameConfigurationManager& config = GameConfigurationManager::Of(Instance());
    if (engine::AudioSource* s = menuMusic.Get())
        s->SetVolume(config.MusicVolumeSetting);
    if (engine::AudioSource* s = menuSFX.Get())
        s->SetVolume(config.SFXVolumeSetting);
    if (engine::AudioSource* s = menuVoices.Get())
        s->SetVolume(config.VoicesVolumeSetting);
}

void SoundManagerMenu::PlayButtonSound()
{
    if (engine::AudioSource* s = menuSFX.Get(); s && buttonClip)
        s->PlayOneShot(buttonClip);
}

void SoundManagerMenu::PlayRandomTrack()
{
    engine::AudioSource* music = menuMusic.Get();
    if (!music || menuMusics.empty())
        return;
    // The pick indexes the list directly, so this relies on Range leaving out its upper bound. The
    // same track can come up twice running.
    const int pick = Instance().GetRandom().Range(0, static_cast<int>(menuMusics.size()));
    music->clip = menuMusics[static_cast<std::size_t>(pick)];
    music->Play();
}

} // namespace game
