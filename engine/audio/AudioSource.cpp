/*
 * Turns a component's settings into voices on the instance's AudioDevice and remembers their ids:
 * one for the main clip, and a list for one-shots with their scales in a parallel list. Playing
 * makes the device on first use, whereas stopping, querying and remixing act only on one that
 * exists. The volume, pan and mute setters store the new value first, then push the resulting mix
 * to the remembered voices.
 */
#include "engine/audio/AudioSource.h"

#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"

#include <algorithm>

namespace engine
{
namespace
{

float ClampRange(float v, float lo, float hi)
{
    // Written as a negated test so NaN, which fails every comparison, also lands on lo.
    if (!(v >= lo))
        return lo;
    return v > hi ? hi : v;
}

} // namespace

AudioDevice* AudioSource::Device() const
{
    return &Instance().Service<AudioDevice>();
}

// For calls that only act on what already plays: they must not open a mixer (at shutdown, say).
AudioDevice* AudioSource::ExistingDevice() const
{
    return Instance().FindService<AudioDevice>();
}

void AudioSource::OnStart()
{
    if (playOnAwake)
        Play();
}

void AudioSource::OnDisable()
{
    Stop();
}

void AudioSource::OnDestroy(DestroyReason /*reason*/)
{
    Stop();
}

AudioVoiceDef AudioSource::MakeDef(float volume, bool oneShot) const
{
    AudioVoiceDef def;
    // A muted source still starts its voice, at volume 0, so unmuting midway lets PushMix make it
    // heard.
    def.volume = mute_ ? 0.0f : volume;
    def.pan = pan_;
    def.loop = loop && !oneShot;
    def.oneShot = oneShot;
    def.group = group;
    def.source = GetObject().Name();
    return def;
}

void AudioSource::Play()
{
    if (!clip)
        return;
    AudioDevice* device = Device();
    if (main_)
        device->Stop(main_);
    main_ = device->Play(clip, MakeDef(volume_, false));
}

void AudioSource::PlayOneShot(const AudioClipPtr& oneShotClip, float volumeScale)
{
    if (!oneShotClip)
        return;
    Forget();
    const float scale = ClampRange(volumeScale, 0.0f, 1.0f);
    const AudioDevice::VoiceId id = Device()->Play(oneShotClip, MakeDef(volume_ * scale, true));
    // Both lists grow together, so index i means the same voice in each; id 0 started nothing and
    // adds to neither.
    if (id)
    {
        oneShots_.push_back(id);
        // Kept so later volume changes preserve the ratio: volume 0.5 with scale 0.4 starts at
        // 0.2, and SetVolume(1) then pushes 0.4.
        oneShotScales_.push_back(scale);
    }
}

void AudioSource::Stop()
{
    AudioDevice* device = ExistingDevice();
    if (!device)
        return;
    if (main_)
        device->Stop(main_);
    for (AudioDevice::VoiceId id : oneShots_)
        device->Stop(id);
    main_ = 0;
    oneShots_.clear();
    oneShotScales_.clear();
}

bool AudioSource::IsPlaying() const
{
    const AudioDevice* device = ExistingDevice();
    if (!device)
        return false;
    if (main_ && device->IsPlaying(main_))
        return true;
    return std::any_of(oneShots_.begin(), oneShots_.end(), [device](auto id) { return device->IsPlaying(id); });
}

void AudioSource::SetVolume(float volume)
{
    volume_ = ClampRange(volume, 0.0f, 1.0f);
    PushMix();
}

void AudioSource::SetPanStereo(float pan)
{
    pan_ = ClampRange(pan, -1.0f, 1.0f);
    PushMix();
}

void AudioSource::SetMute(bool mute)
{
    mute_ = mute;
    PushMix();
}

void AudioSource::PushMix()
{
    AudioDevice* device = ExistingDevice();
    if (!device || (!main_ && oneShots_.empty()))
        return;
    const float base = mute_ ? 0.0f : volume_;
    if (main_)
        device->SetVoiceMix(main_, base, pan_);
    for (std::size_t i = 0; i < oneShots_.size(); ++i)
        device->SetVoiceMix(oneShots_[i], base * oneShotScales_[i], pan_);
}

// Drops finished one-shots so a pool source played all game does not keep a growing list.
void AudioSource::Forget()
{
    const AudioDevice* device = ExistingDevice();
    if (!device)
        return;
    // Going backwards keeps the indexes still to be visited valid after an erase.
    for (std::size_t i = oneShots_.size(); i-- > 0;)
        if (!device->IsPlaying(oneShots_[i]))
        {
            oneShots_.erase(oneShots_.begin() + static_cast<std::ptrdiff_t>(i));
            oneShotScales_.erase(oneShotScales_.begin() + static_cast<std::ptrdiff_t>(i));
        }
}

} // namespace engine
