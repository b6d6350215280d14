#pragma once
// The online ship's sounds: one generated clip (or list) per sound the ship's calls name, and the
// match's positional sound service that plays them at each client's own copy of the ship.
#include "engine/audio/AudioClip.h"

#include <string_view>
#include <vector>

namespace engine
{
class Random;
} // namespace engine

namespace game
{

struct OnlineShipSounds
{
    // The generated set. Clips are made once per process and shared.
    static OnlineShipSounds Generate();

    // The clip a "PlayOneShot" names: a random pick for the lists ("playerHit" is a hit clip),
    // null for any other name.
    engine::AudioClipPtr ForPlay(std::string_view clipName, engine::Random& random) const;
    // The clip a "StopOneShot" names; null for any name it does not know.
    engine::AudioClipPtr ForStop(std::string_view clipName) const;

    std::vector<engine::AudioClipPtr> navClips;
    std::vector<engine::AudioClipPtr> hitClips;
    engine::AudioClipPtr speedClip;
    engine::AudioClipPtr armorClip;
    engine::AudioClipPtr fireClip;
    std::vector<engine::AudioClipPtr> simpleShotCannonsClip;
    std::vector<engine::AudioClipPtr> longShotCannonsClip;
    engine::AudioClipPtr repairLoopClip;
    engine::AudioClipPtr repairEndClip;
    engine::AudioClipPtr reloadClip;
    engine::AudioClipPtr deathClip;
    engine::AudioClipPtr anchorageLoopClip;
    engine::AudioClipPtr anchorageDownClip;
    engine::AudioClipPtr anchorageUpClip;
    engine::AudioClipPtr chainedLeftClip;
    engine::AudioClipPtr chainedRightClip;
};

} // namespace game
