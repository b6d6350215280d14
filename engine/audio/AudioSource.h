#pragma once
// A sound emitter on a scene object: the ship's voice, the hit pool under "SoundManager", the music.
// Several may sit on one object and be added or removed while the game runs.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Component.h"

#include <vector>

namespace engine
{

class AudioSource : public Component
{
public:
    void OnStart() override;
    void OnDisable() override; // silences the source: a hidden or removed object makes no sound
    void OnDestroy(DestroyReason reason) override;

    // Starts `clip` from the beginning, replacing what Play started before (one-shots go on).
    // Without a clip, nothing plays and nothing is recorded.
    void Play();
    // Plays a clip over whatever else is playing, at volume × volumeScale (volumeScale clamped to
    // 0..1). It never loops and is stopped by Stop.
    void PlayOneShot(const AudioClipPtr& oneShotClip, float volumeScale = 1.0f);
    // Stops the clip and every one-shot of this source.
    void Stop();
    // True while the clip or any one-shot of this source still sounds.
    bool IsPlaying() const;

    float Volume() const { return volume_; }
    void SetVolume(float volume); // clamped to 0..1; applies to what is playing
    float PanStereo() const { return pan_; }
    void SetPanStereo(float pan); // clamped to -1 (left) .. 1 (right)
    bool Mute() const { return mute_; }
    void SetMute(bool mute);

    AudioClipPtr clip;
    bool loop = false;
    bool playOnAwake = false; // plays at the first frame
    AudioGroup group = AudioGroup::Sfx;
    // 0 = plain stereo, 1 = positional. Kept for the game's own distance rule; the mixer ignores it.
    float spatialBlend = 0.0f;

private:
    AudioDevice* Device() const;
    AudioDevice* ExistingDevice() const;
    AudioVoiceDef MakeDef(float volume, bool oneShot) const;
    void PushMix();
    void Forget();

    AudioDevice::VoiceId main_ = 0;
    std::vector<AudioDevice::VoiceId> oneShots_;
    std::vector<float> oneShotScales_;
    float volume_ = 1.0f;
    float pan_ = 0.0f;
    bool mute_ = false;
};

} // namespace engine
