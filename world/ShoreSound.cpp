/*
 * Turns the distance between a shore object and the local ship into pan and volume. CheckSoundData
 * combines both with the player's effects setting and writes them to a source once, so a caller
 * must repeat it to follow a moving ship. PlayRandomHit picks the clip and leaves the playing to
 * the scene's sound hub.
 */
#include "world/ShoreSound.h"

#include "core/GameConfigurationManager.h"
#include "core/SoundPlayerManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/services/Random.h"

#include <algorithm>

namespace game
{
namespace
{
constexpr float PAN_SPAN = 20.0f;
constexpr float VOLUME_LOSS = 1.3f; // units per percent
constexpr float FULL_VOLUME = 100.0f;
} // namespace

float ShoreSound::GetPanForSound(const engine::GameObject& object)
{
    const engine::GameObject* listener = SoundPlayerManager::LocalShip(object.GetScene());
    if (!listener)
        return 0.0f;
    // A structure 5 units to the right gives 0.25; one 30 units to the left gives -1.5, held at -1
    // below.
    const float pan = (object.GetTransform().Position().x - listener->GetTransform().Position().x) / PAN_SPAN;
    // Past 20 units the raw figure leaves the mixer's range.
    return std::clamp(pan, -1.0f, 1.0f);
}

float ShoreSound::GetVolumeForSound(const engine::GameObject& object)
{
    const engine::GameObject* listener = SoundPlayerManager::LocalShip(object.GetScene());
    if (!listener)
        return 0.0f;
    const float d = engine::Vec2::Distance(object.GetTransform().Position(), listener->GetTransform().Position());
    // Beyond 130 units the raw figure turns negative.
    return std::clamp(FULL_VOLUME - d / VOLUME_LOSS, 0.0f, FULL_VOLUME);
}

void ShoreSound::CheckSoundData(engine::AudioSource& source, const engine::GameObject& object)
{
    source.SetPanStereo(GetPanForSound(object));
    const float effects = GameConfigurationManager::Of(object.Instance()).SFXVolumeSetting;
    // Half the effects setting at 65 units, and silence with no listener, since the percentage is
    // then 0.
    source.SetVolume(effects * GetVolumeForSound(object) / FULL_VOLUME);
}

void ShoreSound::PlayRandomHit(const std::vector<engine::AudioClipPtr>& clips, const engine::GameObject& object)
{
    if (clips.empty())
        return;
    engine::GameObject* hub = object.GetScene().Find(SoundPlayerManager::OBJECT_NAME);
    auto* sounds = hub ? hub->GetComponent<SoundPlayerManager>() : nullptr;
    if (!sounds)
        return;
    // Relies on Range leaving out its upper bound: two clips give 0 or 1.
    const int pick = object.Instance().GetRandom().Range(0, static_cast<int>(clips.size()));
    sounds->PlayOneShot(SoundPlayerManager::AudioType::hit, clips[static_cast<std::size_t>(pick)], object);
}

} // namespace game
