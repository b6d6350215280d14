#pragma once
// The game instance's sound output. A windowed game mixes through SDL_mixer; a headless one (tests,
// servers) uses the null device, which plays nothing but keeps a journal of every call so tests can
// check what the game would have sounded like. Reach it with instance.Service<AudioDevice>().
#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine
{

class GameInstance;

// Mixer groups, each with its own volume, for the options screen's music / effects / voices sliders.
enum class AudioGroup
{
    Sfx,
    Music,
    Voice
};

enum class AudioCallKind
{
    Play,    // a source's own clip (Play)
    OneShot, // PlayOneShot
    Stop
};

// One journal line of the null device. Volume and pan are the values after clamping.
struct AudioCall
{
    AudioCallKind kind = AudioCallKind::Play;
    std::string clip;   // empty for Stop
    std::string source; // name of the object holding the source
    float volume = 0.0f;
    float pan = 0.0f;
    bool loop = false;
    AudioGroup group = AudioGroup::Sfx;
};

struct AudioVoiceDef
{
    float volume = 1.0f; // 0..1, clamped
    float pan = 0.0f;    // -1 (left) .. 1 (right), clamped
    bool loop = false;
    bool oneShot = false;
    AudioGroup group = AudioGroup::Sfx;
    std::string source;
};

class AudioDevice
{
public:
    using VoiceId = uint64_t; // 0 is never a voice

    // Headless instances, or a window whose mixer fails to open, get the null device.
    explicit AudioDevice(GameInstance& instance);
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    bool IsNull() const { return backend_ == nullptr; }

    // Starts the clip; 0 when there is nothing to play (no clip) or no channel could be had.
    // A clip of length 0 is recorded but is never playing.
    VoiceId Play(const AudioClipPtr& clip, const AudioVoiceDef& def);
    void Stop(VoiceId voice);
    bool IsPlaying(VoiceId voice) const;
    // Changes a playing voice (volume and pan clamped); ignored for a finished voice.
    void SetVoiceMix(VoiceId voice, float volume, float pan);

    // 0..1, clamped. They scale every voice, playing ones included.
    void SetMasterVolume(float volume);
    float MasterVolume() const { return master_; }
    void SetGroupVolume(AudioGroup group, float volume);
    float GroupVolume(AudioGroup group) const;

    // Null device: clips end after their length in unscaled seconds (as real sound does when the
    // game pauses), or in scaled seconds when set.
    void SetNullUsesScaledTime(bool scaled) { nullScaledTime_ = scaled; }

    // Every call made on the null device, oldest first. The journal is empty with a real mixer.
    const std::vector<AudioCall>& Calls() const { return calls_; }
    void ClearCalls() { calls_.clear(); }
    std::size_t PlayingCount() const;

private:
    class Backend; // the SDL_mixer side, private to AudioDevice.cpp
    struct Voice
    {
        VoiceId id = 0;
        AudioClipPtr clip; // kept alive while it plays: the mixer reads its samples
        AudioVoiceDef def;
        float elapsed = 0.0f; // null device
        int channel = -1;     // mixer
    };
    void Advance();
    void Record(AudioCallKind kind, const Voice& voice);
    float EffectiveVolume(const Voice& voice) const;
    Voice* FindVoice(VoiceId id);
    const Voice* FindVoice(VoiceId id) const;

    GameInstance* instance_;
    std::unique_ptr<Backend> backend_;
    std::vector<Voice> voices_;
    std::vector<AudioCall> calls_;
    VoiceId nextVoice_ = 1;
    uint64_t hook_ = 0;
    float master_ = 1.0f;
    float groups_[3] = {1.0f, 1.0f, 1.0f};
    bool nullScaledTime_ = false;
};

} // namespace engine
