/*
 * Plays clips as numbered voices, either through SDL_mixer or, when the instance is headless or
 * the mixer did not open, as a silent simulation. Without a backend, calls go into a journal and
 * each voice's elapsed time decides when it ends; with one, the mixer channel decides. Play adds a
 * voice, Stop removes it, and a hook at the beginning of each frame drops those that have
 * finished. Volumes are kept per voice, per group and as a master, and multiplied only when sent
 * to the mixer.
 */
#include "engine/audio/AudioDevice.h"

#include "engine/core/GameInstance.h"
#include "engine/core/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <map>

namespace engine
{
namespace
{

constexpr int MIX_CHUNK_FRAMES = 1024;
constexpr int FIRST_CHANNELS = 16;
constexpr int MAX_CHANNELS = 256;         // past this a new sound is dropped rather than starving the mixer
constexpr std::size_t MAX_JOURNAL = 8192; // a long headless server run must not grow without end

float Clamp(float v, float lo, float hi)
{
    if (!(v >= lo)) // NaN goes to the low end too
        return lo;
    return v > hi ? hi : v;
}

} // namespace

// Owns the SDL_mixer device while the instance lives. Channels are handed out on demand and the pool
// doubles when all are busy, so a burst of broadside hits is never cut short.
class AudioDevice::Backend
{
public:
    // Returns null with a warning when audio cannot start, after undoing the subsystem start if
    // that much had succeeded. The device then carries on in its silent mode.
    static std::unique_ptr<Backend> Open()
    {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0)
        {
            Log::Warning("audio", std::string("no audio subsystem, sound is off: ") + SDL_GetError());
            return nullptr;
        }
        // No format changes allowed: SDL converts on the way out, so clip samples can be handed over as they are.
        if (Mix_OpenAudioDevice(AudioClip::SAMPLE_RATE, AUDIO_S16SYS, AudioClip::CHANNELS, MIX_CHUNK_FRAMES, nullptr,
                                0) < 0)
        {
            Log::Warning("audio", std::string("cannot open the mixer, sound is off: ") + Mix_GetError());
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return nullptr;
        }
        // The constructor is private, which make_unique cannot reach, hence the plain new.
        auto backend = std::unique_ptr<Backend>(new Backend());
        backend->Grow(FIRST_CHANNELS);
        return backend;
    }

    ~Backend()
    {
        // Channels stop first because they read from the chunks freed next. The clips that own the
        // samples are released later still, when chunks_ itself is destroyed.
        Mix_HaltChannel(-1);
        for (auto& [key, entry] : chunks_)
            Mix_FreeChunk(entry.chunk);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    // Starts the clip on a free channel and returns its number, or -1. When all are busy the pool
    // grows from 16 to 32, 64, 128 and at last 256, and the start is tried once more.
    int Play(const AudioClipPtr& clip, VoiceId voice, bool loop)
    {
        Mix_Chunk* chunk = ChunkFor(clip);
        if (!chunk)
            return -1;
        int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        if (channel < 0 && owners_.size() < MAX_CHANNELS)
        {
            Grow(std::min<int>(static_cast<int>(owners_.size()) * 2, MAX_CHANNELS));
            channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        }
        if (channel < 0 || channel >= static_cast<int>(owners_.size()))
        {
            Log::Warning("audio", "no free channel for " + clip->Name());
            return -1;
        }
        // Taking over the channel also ends the claim of the voice that used it before.
        owners_[channel] = voice;
        return channel;
    }

    // Channel numbers are reused, so a number alone does not identify a sound. If voice 5 finished
    // on channel 3 and voice 9 now plays there, a late Stop for voice 5 fails this test and leaves
    // voice 9 alone.
    bool Owns(int channel, VoiceId voice) const
    {
        return channel >= 0 && channel < static_cast<int>(owners_.size()) && owners_[channel] == voice;
    }
    bool IsPlaying(int channel, VoiceId voice) const { return Owns(channel, voice) && Mix_Playing(channel) != 0; }
    void Stop(int channel, VoiceId voice)
    {
        if (Owns(channel, voice))
            Mix_HaltChannel(channel);
    }
    void SetMix(int channel, VoiceId voice, float volume, float pan)
    {
        if (!Owns(channel, voice))
            return;
        // Adding 0.5 rounds to the nearest of the mixer's steps from 0 to 128 instead of always
        // cutting down.
        Mix_Volume(channel, static_cast<int>(volume * MIX_MAX_VOLUME + 0.5f));
        // Linear balance: the centre keeps both sides at full, a hard pan silences the far side.
        const auto left = static_cast<Uint8>(255.0f * Clamp(1.0f - pan, 0.0f, 1.0f));
        // A pan of 0.5 gives 127 on the left and a full 255 on the right, as the clamp stops 1.5
        // at 1.
        const auto right = static_cast<Uint8>(255.0f * Clamp(1.0f + pan, 0.0f, 1.0f));
        Mix_SetPanning(channel, left, right);
    }

private:
    struct Entry
    {
        AudioClipPtr clip; // the chunk points into the clip's samples
        Mix_Chunk* chunk = nullptr;
    };

    Backend() = default;

    // New channels start with owner 0, the value Play returns for no voice. owners_ must keep the
    // same size as the mixer's channel pool, since channel numbers index it.
    void Grow(int channels)
    {
        Mix_AllocateChannels(channels);
        owners_.resize(static_cast<std::size_t>(channels), 0);
    }

    Mix_Chunk* ChunkFor(const AudioClipPtr& clip)
    {
        if (auto it = chunks_.find(clip.get()); it != chunks_.end())
            return it->second.chunk;
        const auto& samples = clip->Samples();
        // The chunk refers to the clip's samples without copying them, which works because the
        // device was opened in exactly the clip format.
        Mix_Chunk* chunk = Mix_QuickLoad_RAW(const_cast<Uint8*>(reinterpret_cast<const Uint8*>(samples.data())),
                                             static_cast<Uint32>(samples.size() * sizeof(int16_t)));
        if (!chunk)
        {
            Log::Warning("audio", "mixer refused clip " + clip->Name());
            return nullptr;
        }
        chunks_[clip.get()] = {clip, chunk};
        return chunk;
    }

    std::vector<VoiceId> owners_; // voice last started on each channel
    // Keyed by address. Each entry holds its clip, so the memory cannot be freed and the address
    // reused by another clip while the chunk exists; entries stay until the device closes.
    std::map<const AudioClip*, Entry> chunks_;
};

AudioDevice::AudioDevice(GameInstance& instance) : instance_(&instance)
{
    if (!instance.IsHeadless())
        backend_ = Backend::Open();
    // The hook captures this, so the destructor has to remove it before the device is gone.
    hook_ = instance.AddFrameHook(FramePhase::BeginFrame, [this] { Advance(); });
}

AudioDevice::~AudioDevice()
{
    instance_->RemoveFrameHook(hook_);
}

// The pointer is good only until voices_ next gains or loses an element.
AudioDevice::Voice* AudioDevice::FindVoice(VoiceId id)
{
    for (Voice& v : voices_)
        if (v.id == id)
            return &v;
    return nullptr;
}

const AudioDevice::Voice* AudioDevice::FindVoice(VoiceId id) const
{
    for (const Voice& v : voices_)
        if (v.id == id)
            return &v;
    return nullptr;
}

// With a voice at 0.8, master at 0.5 and group at 0.5 the result is 0.2. The voice's own volume is
// stored unscaled, so a later master or group change can be worked out afresh.
float AudioDevice::EffectiveVolume(const Voice& voice) const
{
    return voice.def.volume * master_ * GroupVolume(voice.def.group);
}

// Writes the journal only when there is no backend. The volume noted is the voice's own, without
// master or group, and a Stop entry has an empty clip name.
void AudioDevice::Record(AudioCallKind kind, const Voice& voice)
{
    if (backend_)
        return;
    // Dropping the older half at once, 4096 entries, means the costly shift happens rarely rather
    // than on every call past the limit.
    if (calls_.size() >= MAX_JOURNAL)
        calls_.erase(calls_.begin(), calls_.begin() + static_cast<std::ptrdiff_t>(MAX_JOURNAL / 2));
    AudioCall call;
    call.kind = kind;
    call.clip = kind == AudioCallKind::Stop || !voice.clip ? std::string() : voice.clip->Name();
    call.source = voice.def.source;
    call.volume = voice.def.volume;
    call.pan = voice.def.pan;
    call.loop = voice.def.loop;
    call.group = voice.def.group;
    calls_.push_back(std::move(call));
}

// Returns the voice id, or 0 when nothing plays: for a null clip, an empty clip or a mixer without
// a free channel. An empty clip still reaches the journal, because recording comes before the
// length check.
AudioDevice::VoiceId AudioDevice::Play(const AudioClipPtr& clip, const AudioVoiceDef& def)
{
    if (!clip)
        return 0;
    Voice voice;
    voice.clip = clip;
    voice.def = def;
    voice.def.volume = Clamp(def.volume, 0.0f, 1.0f);
    voice.def.pan = Clamp(def.pan, -1.0f, 1.0f);
    voice.def.loop = def.loop && !def.oneShot; // a one-shot never loops
    Record(def.oneShot ? AudioCallKind::OneShot : AudioCallKind::Play, voice);
    if (clip->FrameCount() == 0)
        return 0;
    voice.id = nextVoice_++;
    if (backend_)
    {
        voice.channel = backend_->Play(clip, voice.id, voice.def.loop);
        if (voice.channel < 0)
            return 0;
        // A reused channel may still carry the last sound's volume and pan, so both are set
        // straight after starting.
        backend_->SetMix(voice.channel, voice.id, EffectiveVolume(voice), voice.def.pan);
    }
    voices_.push_back(std::move(voice));
    return voices_.back().id;
}

void AudioDevice::Stop(VoiceId id)
{
    Voice* voice = FindVoice(id);
    if (!voice)
        return;
    // Recorded before the erase below, which invalidates the voice pointer.
    Record(AudioCallKind::Stop, *voice);
    if (backend_)
        backend_->Stop(voice->channel, voice->id);
    std::erase_if(voices_, [id](const Voice& v) { return v.id == id; });
}

// With a backend the answer is false once the channel has stopped or gone to another voice.
// Without one, a looping voice plays until Stop, and others until elapsed reaches the clip's
// length.
bool AudioDevice::IsPlaying(VoiceId id) const
{
    const Voice* voice = FindVoice(id);
    if (!voice)
        return false;
    if (backend_)
        return backend_->IsPlaying(voice->channel, voice->id);
    return voice->def.loop || voice->elapsed < voice->clip->Length();
}

std::size_t AudioDevice::PlayingCount() const
{
    return static_cast<std::size_t>(
        std::count_if(voices_.begin(), voices_.end(), [this](const Voice& v) { return IsPlaying(v.id); }));
}

void AudioDevice::SetVoiceMix(VoiceId id, float volume, float pan)
{
    Voice* voice = FindVoice(id);
    if (!voice)
        return;
    voice->def.volume = Clamp(volume, 0.0f, 1.0f);
    voice->def.pan = Clamp(pan, -1.0f, 1.0f);
    if (backend_)
        backend_->SetMix(voice->channel, voice->id, EffectiveVolume(*voice), voice->def.pan);
}

// Sends the new level to every voice. Those whose channel has passed to another voice are skipped
// by the ownership test in SetMix.
void AudioDevice::SetMasterVolume(float volume)
{
    master_ = Clamp(volume, 0.0f, 1.0f);
    if (backend_)
        for (const Voice& v : voices_)
            backend_->SetMix(v.channel, v.id, EffectiveVolume(v), v.def.pan);
}

void AudioDevice::SetGroupVolume(AudioGroup group, float volume)
{
    const auto index = static_cast<std::size_t>(group);
    // An unknown group is ignored here and counts as full volume in GroupVolume.
    if (index >= std::size(groups_))
        return;
    groups_[index] = Clamp(volume, 0.0f, 1.0f);
    if (backend_)
        for (const Voice& v : voices_)
            backend_->SetMix(v.channel, v.id, EffectiveVolume(v), v.def.pan);
}

float AudioDevice::GroupVolume(AudioGroup group) const
{
    const auto index = static_cast<std::size_t>(group);
    return index < std::size(groups_) ? groups_[index] : 1.0f;
}

void AudioDevice::Advance()
{
    if (!backend_)
    {
        const Time& time = instance_->GetTime();
        // Unscaled time is the normal choice, so a slowed or paused game does not stretch
        // simulated sounds; nullScaledTime_ switches to scaled time.
        const float dt = nullScaledTime_ ? time.deltaTime : time.unscaledDeltaTime;
        for (Voice& v : voices_)
            v.elapsed += dt;
    }
    // Finished voices are forgotten here rather than on every query, so IsPlaying stays const.
    std::erase_if(voices_, [this](const Voice& v) { return !IsPlaying(v.id); });
}

} // namespace engine
