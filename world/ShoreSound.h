#pragma once
// Where a shore structure's fire loop and collapse are heard from: the pan and volume family shared
// by buildings, caverns and fort segments, and their one-shots through the scene's sound hub.
#include "engine/audio/AudioClip.h"

#include <vector>

namespace engine
{
class AudioSource;
class GameObject;
} // namespace engine

namespace game
{

class ShoreSound
{
public:
    // (object x - listener x) / 20, kept within -1..1; 0 with no listener. The listener is the
    // only "Player"-tagged object, else this client's online ship.
    static float GetPanForSound(const engine::GameObject& object);
    // 100 - distance / 1.3, kept within 0..100; 0 with no listener.
    static float GetVolumeForSound(const engine::GameObject& object);
    // The source's pan and volume (effects volume x the percentage above / 100).
    static void CheckSoundData(engine::AudioSource& source, const engine::GameObject& object);
    // One clip drawn from the list, played as a hit at the object. Nothing for an empty list or
    // without a "SoundManager" hub.
    static void PlayRandomHit(const std::vector<engine::AudioClipPtr>& clips, const engine::GameObject& object);
};

} // namespace game
