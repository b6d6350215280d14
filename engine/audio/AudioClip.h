#pragma once
// A sound held in memory: 16-bit stereo samples at the mixer's rate. Clips are generated (the
// game ships no recorded sounds) or loaded once from a file, then shared by every source.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine
{

class AudioClip;
using AudioClipPtr = std::shared_ptr<const AudioClip>;

class AudioClip
{
public:
    static constexpr int SAMPLE_RATE = 44100;
    static constexpr int CHANNELS = 2;

    // Interleaved left/right frames. An empty clip is valid and lasts 0 seconds.
    AudioClip(std::string name, std::vector<int16_t> samples);

    const std::string& Name() const { return name_; }
    const std::vector<int16_t>& Samples() const { return samples_; }
    std::size_t FrameCount() const { return samples_.size() / CHANNELS; }
    // Seconds of sound at SAMPLE_RATE.
    float Length() const { return static_cast<float>(FrameCount()) / SAMPLE_RATE; }

    // Placeholder sounds. Durations are seconds (negative taken as 0), amplitude 0..1 (clamped).
    // Each fades in and out over a few milliseconds so it starts and ends without a click. The
    // same recipe gives the same shared clip, made once per process. Safe from any thread.
    static AudioClipPtr Tone(std::string name, float frequencyHz, float seconds, float amplitude = 0.5f);
    // White noise shaped by a falling envelope: explosions, splashes, cannon shots. The seed makes
    // the burst the same at every run.
    static AudioClipPtr NoiseBurst(std::string name, float seconds, float amplitude = 0.5f, uint64_t seed = 1);
    static AudioClipPtr Silence(std::string name, float seconds);

    // WAV through SDL, converted to the mixer format; other formats (OGG...) through SDL_mixer once
    // a mixer is open. Null, with an error logged under "audio", when the file is missing or unreadable.
    static AudioClipPtr LoadFile(const std::filesystem::path& path);

private:
    static AudioClipPtr MakeTone(std::string name, float frequencyHz, float seconds, float amplitude);
    static AudioClipPtr MakeNoiseBurst(std::string name, float seconds, float amplitude, uint64_t seed);

    std::string name_;
    std::vector<int16_t> samples_;
};

} // namespace engine
