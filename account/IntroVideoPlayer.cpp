/*
 * Animates a title card from the seconds played and keeps a volume that is applied to the sound
 * source.
 */
#include "account/IntroVideoPlayer.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

namespace game
{
namespace
{
constexpr float FADE_SECONDS = 1.0f;
}

void IntroVideoPlayer::OnStart()
{
    if (engine::AudioSource* source = sound.Get())
    {
        source->SetVolume(volume_);
        source->Play();
    }
}

void IntroVideoPlayer::OnUpdate(float dt)
{
    time += dt;
    engine::GameObject* shown = card.Get();
    // SetActive is called just when the state differs.
    if (shown && shown->ActiveSelf() != (targetCameraAlpha > 0.0f))
        shown->SetActive(targetCameraAlpha > 0.0f);
    if (engine::Text* text = title.Get())
    {
        // The title fades in, holds, and fades out over the last second.
        const float in = std::min(time / FADE_SECONDS, 1.0f);
        // With length 4, at 3.5 s this gives 0.5 while the fade-in stays at 1, so the smaller
        // value wins.
        const float out = std::clamp((length - time) / FADE_SECONDS, 0.0f, 1.0f);
        text->color.a = std::min(in, out) * targetCameraAlpha;
        // The size swings between 56 and 72.
        text->fontSize = 64.0f + 8.0f * std::sin(time * 1.5f);
    }
}

void IntroVideoPlayer::SetDirectAudioVolume(int track, float volume)
{
    if (track != 0)
        return;
    // Kept even without a source, so a volume set before OnStart is applied there.
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    if (engine::AudioSource* source = sound.Get())
        source->SetVolume(volume_);
}

float IntroVideoPlayer::GetDirectAudioVolume(int track) const
{
    return track == 0 ? volume_ : 0.0f;
}

} // namespace game
