/*
 * Computes the menu's sounds as 16-bit stereo samples instead of loading recordings. A tune is a
 * list of pitches and beats; each pitch becomes a frequency, each frequency a fading sum of sines,
 * and the result is written equally to both channels. Nothing is kept between calls, so a caller
 * that wants to reuse a clip should hold on to it rather than ask again.
 */
#include "menu/MenuSounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace game::ui
{

namespace
{

constexpr double PI = 3.14159265358979323846;
constexpr double SEMITONE = 1.0594630943592953;
constexpr double A4 = 440.0;

struct Note
{
    int pitch; // semitones from A4; below -40 is a rest
    float beats;
};

// Twelve steps double the frequency: 0 gives 440 Hz, -12 gives 220 Hz and -7 about 293.7 Hz.
double Frequency(int pitch)
{
    return A4 * std::pow(SEMITONE, pitch);
}

// A plucked melody over a soft drone on the key's root, one track of the menu music.
engine::AudioClipPtr Tune(std::string name, const std::vector<Note>& notes, float bpm, int rootPitch)
{
    const int rate = engine::AudioClip::SAMPLE_RATE;
    const double beatSeconds = 60.0 / bpm;
    double total = 0.0;
    for (const Note& n : notes)
        total += n.beats * beatSeconds;
    const auto frames = static_cast<std::size_t>(total * rate);
    // Each note's length is rounded down on its own, so the notes can end a few frames before the
    // buffer does; the zero fill keeps that tail silent.
    std::vector<int16_t> samples(frames * engine::AudioClip::CHANNELS, 0);
    // Two octaves below the root: for -7 that is pitch -31, about 73.4 Hz.
    const double drone = Frequency(rootPitch - 24);
    std::size_t at = 0;
    for (const Note& n : notes)
    {
        const auto length = static_cast<std::size_t>(n.beats * beatSeconds * rate);
        const double f = Frequency(n.pitch);
        for (std::size_t i = 0; i < length && at + i < frames; ++i)
        {
            const double t = static_cast<double>(i) / rate;
            // The 10 ms ramp avoids a click at the start of a note.
            const double attack = std::min(1.0, t / 0.01);
            const double decay = std::exp(-3.0 * t);
            // Stays zero for a rest. Only pitches above -40 sound, so -40 itself is silent too;
            // the drone carries on underneath.
            double v = 0.0;
            if (n.pitch > -40)
                v = 0.22 * attack * decay * (std::sin(2 * PI * f * t) + 0.3 * std::sin(4 * PI * f * t));
            // Counted from the start of the tune, not of the note, so the drone's phase runs on
            // without a jump between notes.
            const double ts = static_cast<double>(at + i) / rate;
            v += 0.06 * std::sin(2 * PI * drone * ts);
            const auto s = static_cast<int16_t>(std::clamp(v, -1.0, 1.0) * 32000.0);
            samples[(at + i) * 2] = s;
            samples[(at + i) * 2 + 1] = s;
        }
        at += length;
    }
    return std::make_shared<engine::AudioClip>(std::move(name), std::move(samples));
}

} // namespace

std::vector<engine::AudioClipPtr> MenuMusicTracks()
{
    // D minor, a lilting 6/8 shanty, then a slower air in F.
    const std::vector<Note> shanty = {
        {-7, 1},    {-5, 0.5f}, {-4, 1},    {-2, 0.5f}, {0, 1.5f},  {-2, 1}, {-4, 0.5f}, {-5, 1.5f}, {-7, 1},
        {-9, 0.5f}, {-7, 1},    {-4, 0.5f}, {-5, 1.5f}, {-7, 1.5f}, {-7, 1}, {-5, 0.5f}, {-4, 1},    {-2, 0.5f},
        {0, 1},     {3, 0.5f},  {1, 1.5f},  {0, 1},     {-2, 0.5f}, {-4, 1}, {-5, 0.5f}, {-7, 3}};
    const std::vector<Note> air = {{-4, 2}, {0, 1}, {-1, 1}, {-4, 2}, {-6, 2}, {-8, 2}, {-4, 2}, {-1, 3}, {-50, 1},
                                   {3, 2},  {1, 1}, {0, 1},  {-1, 2}, {-4, 2}, {-6, 2}, {-8, 2}, {-4, 4}};
    // The shanty's 25.5 beats at 132 last about 11.6 seconds, the air's 32 beats at 84 about 22.9.
    return {Tune("MenuShanty", shanty, 132.0f, -7), Tune("MenuAir", air, 84.0f, -4)};
}

engine::AudioClipPtr ButtonClick()
{
    const int rate = engine::AudioClip::SAMPLE_RATE;
    const auto frames = static_cast<std::size_t>(0.06 * rate);
    std::vector<int16_t> samples(frames * 2, 0);
    for (std::size_t i = 0; i < frames; ++i)
    {
        const double t = static_cast<double>(i) / rate;
        // After 0.06 s the decay is down to about 0.03, so the cut at the end is hardly heard.
        const double v = 0.35 * std::exp(-60.0 * t) * std::sin(2 * PI * 1320.0 * t);
        samples[i * 2] = samples[i * 2 + 1] = static_cast<int16_t>(v * 32000.0);
    }
    return std::make_shared<engine::AudioClip>("MenuClick", std::move(samples));
}

} // namespace game::ui
