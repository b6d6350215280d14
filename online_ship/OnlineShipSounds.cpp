/*
 * Synthesises the ship's sounds from tones and noise bursts and finds them again by the names used
 * in sound calls. Generate fills one set, and ForPlay and ForStop look names up in it without
 * changing it. Sounds with several variants are kept in lists from which ForPlay draws at random.
 * The navigation calls have no name in either lookup, so code that wants them reads the list
 * directly.
 */
#include "online_ship/OnlineShipSounds.h"

#include "engine/services/Random.h"

#include <string>

namespace game
{
namespace
{

using engine::AudioClip;
using engine::AudioClipPtr;

// Length and loudness shared by the hull hits; the second hit lasts 0.05 seconds longer, so the
// two can be told apart.
constexpr float HIT_SECONDS = 0.2f;
constexpr float HIT_AMPLITUDE = 0.4f;

// An empty list gives null, which avoids asking for a random number in an empty range.
AudioClipPtr Pick(const std::vector<AudioClipPtr>& list, engine::Random& random)
{
    if (list.empty())
        return nullptr;
    // Relies on Range leaving out its upper bound: a list of two gives index 0 or 1.
    return list[static_cast<std::size_t>(random.Range(0, static_cast<int>(list.size())))];
}

} // namespace

// Builds a new set on each call and returns it by value. Copies of the set share the clips through
// their pointers, so a caller should keep one set instead of generating again.
OnlineShipSounds OnlineShipSounds::Generate()
{
    OnlineShipSounds s;
    // The helmsman's answers to a new course: three pitches of a short call.
    s.navClips = {AudioClip::Tone("ShipNavAye", 392.0f, 0.45f, 0.3f),
                  AudioClip::Tone("ShipNavCourse", 440.0f, 0.5f, 0.3f),
                  AudioClip::Tone("ShipNavHelm", 349.2f, 0.55f, 0.3f)};
    s.hitClips = {AudioClip::NoiseBurst("ShipHullHit1", HIT_SECONDS, HIT_AMPLITUDE, 61),
                  AudioClip::NoiseBurst("ShipHullHit2", HIT_SECONDS + 0.05f, HIT_AMPLITUDE, 67)};
    s.speedClip = AudioClip::Tone("ShipSpeed", 659.3f, 0.3f, 0.3f);
    s.armorClip = AudioClip::Tone("ShipArmor", 880.0f, 0.4f, 0.3f);
    s.fireClip = AudioClip::NoiseBurst("ShipFire", 0.8f, 0.25f, 71);
    // Two variants for each kind of broadside, so that repeated salvos do not all sound alike.
    s.simpleShotCannonsClip = {AudioClip::NoiseBurst("ShipBroadside1", 0.3f, 0.45f, 73),
                               AudioClip::NoiseBurst("ShipBroadside2", 0.3f, 0.45f, 79)};
    s.longShotCannonsClip = {AudioClip::NoiseBurst("ShipLongShot1", 0.6f, 0.5f, 83),
                             AudioClip::NoiseBurst("ShipLongShot2", 0.6f, 0.5f, 89)};
    // This one and the anchor chain accompany something that goes on for a while, so ForStop knows
    // them and they can be cut off when it ends.
    s.repairLoopClip = AudioClip::Tone("ShipRepairLoop", 196.0f, 1.0f, 0.2f);
    s.repairEndClip = AudioClip::Tone("ShipRepairEnd", 784.0f, 0.3f, 0.3f);
    s.reloadClip = AudioClip::Tone("ShipReload", 330.0f, 0.15f, 0.3f);
    s.deathClip = AudioClip::NoiseBurst("ShipSinks", 1.2f, 0.5f, 97);
    s.anchorageLoopClip = AudioClip::NoiseBurst("ShipAnchorChain", 1.0f, 0.2f, 101);
    s.anchorageDownClip = AudioClip::Tone("ShipAnchorDown", 110.0f, 0.5f, 0.35f);
    s.anchorageUpClip = AudioClip::Tone("ShipAnchorUp", 164.8f, 0.5f, 0.35f);
    // The two chained clips can be started by name but have no entry in ForStop.
    s.chainedLeftClip = AudioClip::NoiseBurst("ShipChainedLeft", 0.35f, 0.4f, 103);
    s.chainedRightClip = AudioClip::NoiseBurst("ShipChainedRight", 0.35f, 0.4f, 107);
    return s;
}

// Tries the single clips first, then the lists. The names are plain text that has to match the
// callers' strings exactly, including case, so renaming a field does not rename its sound.
AudioClipPtr OnlineShipSounds::ForPlay(std::string_view clipName, engine::Random& random) const
{
    // The table holds pointers to the members, so building it on each call copies no shared clip
    // pointers.
    const std::pair<std::string_view, const AudioClipPtr*> single[] = {{"chainedLeftClip", &chainedLeftClip},
                                                                       {"chainedRightClip", &chainedRightClip},
                                                                       {"repairLoopClip", &repairLoopClip},
                                                                       {"repairEndClip", &repairEndClip},
                                                                       {"anchorageLoopClip", &anchorageLoopClip},
                                                                       {"anchorageDownClip", &anchorageDownClip},
                                                                       {"anchorageUpClip", &anchorageUpClip},
                                                                       {"reloadClip", &reloadClip},
                                                                       {"armorClip", &armorClip},
                                                                       {"speedClip", &speedClip},
                                                                       {"deathClip", &deathClip},
                                                                       {"fireClip", &fireClip}};
    for (const auto& [name, clip] : single)
        if (name == clipName)
            return *clip;
    // The one name that differs from its field: "playerHit" draws from hitClips.
    if (clipName == "playerHit")
        return Pick(hitClips, random);
    if (clipName == "simpleShotCannonsClip")
        return Pick(simpleShotCannonsClip, random);
    if (clipName == "longShotCannonsClip")
        return Pick(longShotCannonsClip, random);
    // Callers must be ready for null, both for an unknown name and for a known one whose clip was
    // never generated.
    return nullptr;
}

// The list sounds are left out: their clip was drawn at random, and the name alone cannot tell
// which one is playing.
AudioClipPtr OnlineShipSounds::ForStop(std::string_view clipName) const
{
    const std::pair<std::string_view, const AudioClipPtr*> known[] = {{"repairLoopClip", &repairLoopClip},
                                                                      {"anchorageLoopClip", &anchorageLoopClip},
                                                                      {"repairEndClip", &repairEndClip},
                                                                      {"anchorageUpClip", &anchorageUpClip},
                                                                      {"anchorageDownClip", &anchorageDownClip},
                                                                      {"speedClip", &speedClip},
                                                                      {"deathClip", &deathClip},
                                                                      {"reloadClip", &reloadClip},
                                                                      {"armorClip", &armorClip},
                                                                      {"fireClip", &fireClip}};
    for (const auto& [name, clip] : known)
        if (name == clipName)
            return *clip;
    return nullptr;
}

} // namespace game
