/*
 * Builds sound clips as interleaved 16-bit stereo, from a formula or from a file. Tone and
 * NoiseBurst describe their sound as a Recipe and go through Generated, which calls the matching
 * Make function only when no clip with that recipe is kept yet. LoadFile tries SDL's WAV reader
 * first and SDL_mixer second, and both results pass through ConvertToMixerFormat. Clips are handed
 * out as shared pointers to const, so many sources can use the same samples.
 */
#include "engine/audio/AudioClip.h"

#include "engine/core/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <optional>
#include <system_error>
#include <tuple>

namespace engine
{
namespace
{

constexpr float FADE_SECONDS = 0.005f;     // long enough to hide the click, short enough to keep attacks
constexpr float MAX_CLIP_SECONDS = 600.0f; // a generator asked for more is a caller bug, not a song

// Turns seconds into whole frames, cutting off the fraction: 0.5 gives 22050. Zero, negative and
// NaN lengths give 0, and the cap bounds the memory one clip can take.
std::size_t FramesFor(float seconds)
{
    if (!(seconds > 0.0f)) // also catches NaN
        return 0;
    return static_cast<std::size_t>(std::min(seconds, MAX_CLIP_SECONDS) * AudioClip::SAMPLE_RATE);
}

// Gain from 0 to 1, rising over the first 220.5 frames and falling over the last. Frame 0 has gain
// 0 and frame 110 about 0.5; a clip of 200 frames peaks near 0.45 because the ramps meet early.
// frame must not exceed frames, or the unsigned subtraction wraps.
float Envelope(std::size_t frame, std::size_t frames)
{
    const float fade = FADE_SECONDS * AudioClip::SAMPLE_RATE;
    const float in = static_cast<float>(frame) / fade;
    const float out = static_cast<float>(frames - frame) / fade;
    return std::clamp(std::min(in, out), 0.0f, 1.0f);
}

// Clamping first keeps the cast within range: 1.5 becomes 32767 and -1.0 becomes -32767.
int16_t ToSample(float v)
{
    return static_cast<int16_t>(std::clamp(v, -1.0f, 1.0f) * 32767.0f);
}

std::vector<int16_t> Stereo(const std::vector<float>& mono)
{
    std::vector<int16_t> out(mono.size() * AudioClip::CHANNELS);
    for (std::size_t i = 0; i < mono.size(); ++i)
        out[2 * i] = out[2 * i + 1] = ToSample(mono[i]);
    return out;
}

// SplitMix64: enough for noise and independent of the instance's random source.
uint64_t NextNoise(uint64_t& state)
{
    uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

// Converts raw audio bytes to the mixer's sample format, channel count and rate, or gives nullopt
// when SDL cannot. data is only read, so the caller still owns and frees it.
std::optional<std::vector<int16_t>> ConvertToMixerFormat(const SDL_AudioSpec& spec, const Uint8* data, Uint32 length)
{
    SDL_AudioCVT cvt;
    const int built = SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_S16SYS, AudioClip::CHANNELS,
                                        AudioClip::SAMPLE_RATE);
    // SDL answers below 0 for an unsupported conversion, 0 when the formats already match and 1
    // when there is work to do.
    if (built < 0)
        return std::nullopt;
    // SDL converts in place, so the buffer needs len_mult times the input size to hold the largest
    // intermediate result.
    std::vector<Uint8> buffer(static_cast<std::size_t>(length) * std::max(1, cvt.len_mult));
    std::copy(data, data + length, buffer.begin());
    cvt.buf = buffer.data();
    cvt.len = static_cast<int>(length);
    if (built > 0 && SDL_ConvertAudio(&cvt) < 0)
        return std::nullopt;
    // len_cvt is the size after conversion; without a conversion the input length still holds.
    const std::size_t bytes = built > 0 ? static_cast<std::size_t>(cvt.len_cvt) : length;
    std::vector<int16_t> samples(bytes / sizeof(int16_t));
    std::copy_n(buffer.data(), samples.size() * sizeof(int16_t), reinterpret_cast<Uint8*>(samples.data()));
    samples.resize(samples.size() - samples.size() % AudioClip::CHANNELS);
    return samples;
}

} // namespace

AudioClip::AudioClip(std::string name, std::vector<int16_t> samples)
    : name_(std::move(name)), samples_(std::move(samples))
{
    // Drops a trailing half frame, so 5 samples become 4 and left and right stay paired.
    samples_.resize(samples_.size() - samples_.size() % CHANNELS);
}

namespace
{
// Generated clips are pure functions of their recipe and never change once made: scenes that make
// the same tone on every load share one copy instead of computing its samples again.
struct Recipe
{
    std::string name;
    int kind;
    // A tone stores frequency, seconds and amplitude here, a noise burst seconds, amplitude and 0.
    // kind keeps the two from matching when their numbers happen to agree.
    float a, b, c;
    uint64_t seed;
    bool operator<(const Recipe& o) const
    {
        return std::tie(name, kind, a, b, c, seed) < std::tie(o.name, o.kind, o.a, o.b, o.c, o.seed);
    }
};

template <class Make> AudioClipPtr Generated(const Recipe& recipe, Make make)
{
    static std::mutex mutex;
    // Holds a reference to every generated clip, so these stay in memory until the process ends.
    static std::map<Recipe, AudioClipPtr> made;
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (auto it = made.find(recipe); it != made.end())
            return it->second;
    }
    // Made outside the lock so that a long clip does not hold up other threads. Two threads may
    // then compute the same recipe; emplace keeps the first result and both callers receive that
    // one.
    AudioClipPtr clip = make();
    std::lock_guard<std::mutex> lock(mutex);
    return made.emplace(recipe, std::move(clip)).first->second;
}
} // namespace

AudioClipPtr AudioClip::Tone(std::string name, float frequencyHz, float seconds, float amplitude)
{
    // Copies the name before the lambda moves it away. The amplitude is stored as passed, so 1.0
    // and 1.5 become two entries although both play at full level.
    const Recipe recipe{name, 0, frequencyHz, seconds, amplitude, 0};
    return Generated(recipe, [&] { return MakeTone(std::move(name), frequencyHz, seconds, amplitude); });
}

AudioClipPtr AudioClip::NoiseBurst(std::string name, float seconds, float amplitude, uint64_t seed)
{
    const Recipe recipe{name, 1, seconds, amplitude, 0.0f, seed};
    return Generated(recipe, [&] { return MakeNoiseBurst(std::move(name), seconds, amplitude, seed); });
}

AudioClipPtr AudioClip::MakeTone(std::string name, float frequencyHz, float seconds, float amplitude)
{
    const std::size_t frames = FramesFor(seconds);
    const float amp = std::clamp(amplitude, 0.0f, 1.0f);
    std::vector<float> mono(frames);
    for (std::size_t i = 0; i < frames; ++i)
    {
        const float t = static_cast<float>(i) / SAMPLE_RATE;
        mono[i] = amp * Envelope(i, frames) * std::sin(2.0f * 3.14159265f * frequencyHz * t);
    }
    return std::make_shared<AudioClip>(std::move(name), Stereo(mono));
}

AudioClipPtr AudioClip::MakeNoiseBurst(std::string name, float seconds, float amplitude, uint64_t seed)
{
    const std::size_t frames = FramesFor(seconds);
    const float amp = std::clamp(amplitude, 0.0f, 1.0f);
    uint64_t state = seed;
    std::vector<float> mono(frames);
    for (std::size_t i = 0; i < frames; ++i)
    {
        // The top 24 bits fit a float exactly; dividing by 2^24 and stretching gives a value from
        // -1 up to just below 1.
        const float white = static_cast<float>(NextNoise(state) >> 40) / static_cast<float>(1ULL << 24) * 2.0f - 1.0f;
        // Squared below, so the burst falls fast: halfway through, decay is 0.5 and the gain 0.25.
        const float decay = 1.0f - static_cast<float>(i) / static_cast<float>(frames);
        mono[i] = amp * Envelope(i, frames) * decay * decay * white;
    }
    return std::make_shared<AudioClip>(std::move(name), Stereo(mono));
}

AudioClipPtr AudioClip::Silence(std::string name, float seconds)
{
    return std::make_shared<AudioClip>(std::move(name), std::vector<int16_t>(FramesFor(seconds) * CHANNELS, 0));
}

// Reads the file anew on every call, so a caller that wants one shared copy must keep the pointer.
AudioClipPtr AudioClip::LoadFile(const std::filesystem::path& path)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
    {
        Log::Error("audio", "no sound file at " + path.string());
        return nullptr;
    }
    const std::string name = path.stem().string();
    SDL_AudioSpec spec;
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (SDL_LoadWAV(path.string().c_str(), &spec, &data, &length))
    {
        auto samples = ConvertToMixerFormat(spec, data, length);
        // Freed before the result is checked, so a failed conversion does not leak the WAV data on
        // its way to the mixer attempt below.
        SDL_FreeWAV(data);
        if (samples)
            return std::make_shared<AudioClip>(name, std::move(*samples));
    }
    // SDL_mixer decodes only into an open device's format, so it is the fallback for non-WAV files.
    int freq = 0;
    Uint16 format = 0;
    int channels = 0;
    // Mix_QuerySpec returns 0 while no device is open. Otherwise it describes the device format,
    // which is also the format of the decoded chunk's bytes, so it serves as the source spec.
    if (Mix_QuerySpec(&freq, &format, &channels) != 0)
        if (Mix_Chunk* chunk = Mix_LoadWAV(path.string().c_str()))
        {
            SDL_AudioSpec mixSpec{};
            mixSpec.freq = freq;
            mixSpec.format = format;
            mixSpec.channels = static_cast<Uint8>(channels);
            auto samples = ConvertToMixerFormat(mixSpec, chunk->abuf, chunk->alen);
            Mix_FreeChunk(chunk);
            if (samples)
                return std::make_shared<AudioClip>(name, std::move(*samples));
        }
    Log::Error("audio", "cannot read sound file " + path.string());
    return nullptr;
}

} // namespace engine
