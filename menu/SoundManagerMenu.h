#pragma once
// The menu's music, effects and voices sources at the player's volumes, and a music rotation that
// starts another track within a few seconds of the last one ending.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <vector>

namespace engine
{
class AudioSource;
}

namespace game
{

class SoundManagerMenu final : public engine::Component
{
public:
    static constexpr const char* MUSIC_SOURCE = "Music_Source";
    static constexpr const char* SFX_SOURCE = "SFX_Source";
    static constexpr const char* VOICES_SOURCE = "Voices_Source";
    static constexpr float MUSIC_CHECK_SECONDS = 5.0f;

    void OnStart() override;
    void OnUpdate(float dt) override; // dt: scaled seconds

    // The three volumes from the settings again; a missing source is skipped.
    void UpdateVolumeTreatment();
    // A short click on the effects source, for the menu's buttons.
    void PlayButtonSound();

    std::vector<engine::AudioClipPtr> menuMusics;
    engine::AudioClipPtr buttonClip;
    float musicReboot = 0.0f;
    engine::Handle<engine::AudioSource> menuMusic;
    engine::Handle<engine::AudioSource> menuSFX;
    engine::Handle<engine::AudioSource> menuVoices;

private:
    void PlayRandomTrack();
};

} // namespace game
