#pragma once
// The game's effects heard from the local player's ship: volume falls with distance, pan follows
// the sideways offset. Sits on the scene object "SoundManager"; plays hit one-shots on a pool of
// sources under its child "HitSource" and the looping player sound on "Player_Source".
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <optional>
#include <vector>

namespace engine
{
class GameObject;
class Scene;
} // namespace engine

namespace game
{

class SoundPlayerManager : public engine::Component
{
public:
    enum class AudioType
    {
        music = 0,
        voice = 1,
        fx = 2,
        hit = 3
    };
    enum class HitType
    {
        CannonShoot = 0,
        Boat = 1,
        Rock = 2,
        Building = 3,
        Land = 4
    };

    static constexpr const char* OBJECT_NAME = "SoundManager";
    static constexpr const char* HIT_SOURCE_NAME = "HitSource";
    static constexpr const char* PLAYER_SOURCE_NAME = "Player_Source";

    // Refreshes the volume settings from the save record.
    void OnStart() override;

    // Percentage: 100 - 0.5 x the distance to the local ship, at most 100 and with no lower
    // bound (the audio source clamps below 0). With no local ship yet, the main camera listens;
    // with neither, sounds play at full volume.
    static float getVolumeForSound(const engine::GameObject& obj);
    // (x - local ship x) / 20, unbounded (the audio source clamps it to -1..1); negative is left.
    static float getPanForSound(const engine::GameObject& obj);
    // The ship this client sails: the only "Player"-tagged object, or the one whose online ship
    // belongs to this client's room user. Null when there is none.
    static const engine::GameObject* LocalShip(const engine::Scene& scene);

    void PlayOneShot(AudioType type, const engine::AudioClipPtr& clip, const engine::GameObject& obj);
    // Only hit sounds play; every other type is ignored. volume is a percentage.
    void PlayOneShot(AudioType type, const engine::AudioClipPtr& clip, float volume, float panStereo);
    void PlayHitSound(HitType hitType, const engine::GameObject& obj);
    // Null for CannonShoot (no list) and for an empty list.
    engine::AudioClipPtr GetRandomClipByType(HitType hitType);
    // Loops the clip on "Player_Source", placed like obj.
    void Play(const engine::AudioClipPtr& clip, const engine::GameObject& obj);
    void StopLoop(const engine::GameObject* obj = nullptr);
    void AddSourceAndPlay(engine::GameObject& hitSource, const engine::AudioClipPtr& clip, float volumeToUse,
                          float panStereo);
    void FindSourceAndStop(engine::GameObject& hitSource, const engine::AudioClipPtr& clip);

    std::vector<engine::AudioClipPtr> hitBuildingList;
    std::vector<engine::AudioClipPtr> hitRockList;
    std::vector<engine::AudioClipPtr> hitBoatList;
    std::vector<engine::AudioClipPtr> hitLandList;

private:
    engine::GameObject& HitSource();
};

} // namespace game
