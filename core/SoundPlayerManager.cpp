/*
 * Places sounds relative to one listener and plays them on two kinds of source. A hit goes from
 * PlayHitSound through a random clip to PlayOneShot, which computes volume and pan from the
 * object's position, then reuses an idle pool source or adds one. The looping sound uses a single
 * named source that Play starts and StopLoop stops. Both paths scale the volume percentage by
 * SFXVolumeSetting when the sound starts.
 */
#include "core/SoundPlayerManager.h"

#include "core/GameConfigurationManager.h"
#include "core/OnlineShipPowers.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "net/Client.h"

#include <algorithm>
#include <cmath>

namespace game
{

namespace
{

constexpr const char* TAG = "sound";
constexpr float FULL_VOLUME = 100.0f;
// Half a percent per unit: a sound reaches zero volume 200 units away.
constexpr float VOLUME_LOSS_PER_UNIT = 0.5f;
// Sideways distance at which the pan reaches a full 1 or -1.
constexpr float PAN_UNITS = 20.0f;

// Where the sound is heard from: the local ship, else the camera.
std::optional<engine::Vec2> ListenerPosition(const engine::GameObject& obj)
{
    if (const engine::GameObject* ship = SoundPlayerManager::LocalShip(obj.GetScene()))
        return ship->GetTransform().Position();
    if (engine::Camera* camera = engine::Camera::Main(obj.Instance()))
        return camera->GetTransform().Position();
    return std::nullopt;
}

} // namespace

void SoundPlayerManager::OnStart()
{
    GameConfigurationManager::Of(Instance()).ReloadData();
}

const engine::GameObject* SoundPlayerManager::LocalShip(const engine::Scene& scene)
{
    // A lone tagged ship is taken as the local one without asking the network client, so this
    // works with no client at all. With several, the user id decides.
    const std::vector<engine::GameObject*> players = scene.FindAllWithTag("Player");
    if (players.size() == 1)
        return players.front();
    const net::Client* client = net::Client::Of(scene.Instance());
    if (!client)
        return nullptr;
    const std::string me = client->LocalPlayer().userId;
    // Without this check an empty id would match any ship whose own network id is still empty.
    if (me.empty())
        return nullptr;
    for (const engine::GameObject* p : players)
        if (const auto* online = p->GetComponent<OnlineShipPowers>())
            if (online->NetWorkId() == me)
                return p;
    return nullptr;
}

// At 40 units the result is 80; at 240 units it is -20, which callers pass on unclamped.
float SoundPlayerManager::getVolumeForSound(const engine::GameObject& obj)
{
    const std::optional<engine::Vec2> listener = ListenerPosition(obj);
    if (!listener)
        return FULL_VOLUME;
    const engine::Vec2 d = obj.GetTransform().Position() - *listener;
    const float distance = std::sqrt(d.x * d.x + d.y * d.y);
    return std::min(FULL_VOLUME - VOLUME_LOSS_PER_UNIT * distance, FULL_VOLUME);
}

// Only the x offset counts: 10 units to the right gives 0.5, however far away the object is
// vertically.
float SoundPlayerManager::getPanForSound(const engine::GameObject& obj)
{
    const std::optional<engine::Vec2> listener = ListenerPosition(obj);
    if (!listener)
        return 0.0f;
    return (obj.GetTransform().Position().x - listener->x) / PAN_UNITS;
}

void SoundPlayerManager::PlayOneShot(AudioType type, const engine::AudioClipPtr& clip, const engine::GameObject& obj)
{
    PlayOneShot(type, clip, getVolumeForSound(obj), getPanForSound(obj));
}

void SoundPlayerManager::PlayOneShot(AudioType type, const engine::AudioClipPtr& clip, float volume, float panStereo)
{
    // The null check matters because GetRandomClipByType returns null when it has nothing to
    // offer, which makes such a hit silent.
    if (type != AudioType::hit || !clip)
        return;
    // Percentage to source volume: 80 with a setting of 0.5 gives 0.4.
    const float v = volume / FULL_VOLUME * GameConfigurationManager::Of(Instance()).SFXVolumeSetting;
    engine::GameObject& hitSource = HitSource();
    bool played = false;
    // Takes the first idle source and overwrites its settings, since it may still hold those of an
    // earlier hit.
    for (engine::AudioSource* source : hitSource.GetComponents<engine::AudioSource>())
        if (!source->IsPlaying())
        {
            source->clip = clip;
            source->loop = false;
            source->SetPanStereo(panStereo);
            source->SetVolume(v);
            source->Play();
            played = true;
            break;
        }
    // Runs before the clean-up so that the new sound is already playing and its source is spared.
    // With three sources of which two have finished, the next hit reuses one, and the other is
    // destroyed.
    if (!played)
        AddSourceAndPlay(hitSource, clip, v, panStereo);
    // The pool grows for overlapping hits only; what has finished goes.
    for (engine::AudioSource* source : hitSource.GetComponents<engine::AudioSource>())
        if (!source->IsPlaying())
            GetScene().Destroy(*source);
}

void SoundPlayerManager::PlayHitSound(HitType hitType, const engine::GameObject& obj)
{
    PlayOneShot(AudioType::hit, GetRandomClipByType(hitType), obj);
}

engine::AudioClipPtr SoundPlayerManager::GetRandomClipByType(HitType hitType)
{
    const std::vector<engine::AudioClipPtr>* list = nullptr;
    switch (hitType)
    {
    case HitType::Boat:
        list = &hitBoatList;
        break;
    case HitType::Rock:
        list = &hitRockList;
        break;
    case HitType::Building:
        list = &hitBuildingList;
        break;
    case HitType::Land:
        list = &hitLandList;
        break;
    case HitType::CannonShoot:
        break;
    }
    if (!list || list->empty())
        return nullptr;
    // The empty list was ruled out above, so the range holds at least index 0.
    const int index = Instance().GetRandom().Range(0, static_cast<int>(list->size()));
    return (*list)[static_cast<std::size_t>(index)];
}

// Volume and pan are computed once here and are not updated as the ship or the object moves. There
// is one source, so a second call replaces the clip of the first.
void SoundPlayerManager::Play(const engine::AudioClipPtr& clip, const engine::GameObject& obj)
{
    engine::GameObject* holder = GetScene().Find(PLAYER_SOURCE_NAME);
    auto* source = holder ? holder->GetComponent<engine::AudioSource>() : nullptr;
    if (!source)
    {
        engine::Log::Warning(TAG, "no player sound source");
        return;
    }
    source->clip = clip;
    source->loop = true;
    source->SetPanStereo(getPanForSound(obj));
    source->SetVolume(GameConfigurationManager::Of(Instance()).SFXVolumeSetting * getVolumeForSound(obj) / FULL_VOLUME);
    source->Play();
}

// The object is ignored because all loops share one source: whatever plays there stops. A missing
// source is passed over silently, whereas Play logs a warning.
void SoundPlayerManager::StopLoop(const engine::GameObject* /*obj*/)
{
    engine::GameObject* holder = GetScene().Find(PLAYER_SOURCE_NAME);
    if (auto* source = holder ? holder->GetComponent<engine::AudioSource>() : nullptr)
    {
        source->loop = false;
        source->Stop();
    }
}

// Leaves loop at the new source's default, unlike the reuse path in PlayOneShot, which clears it.
void SoundPlayerManager::AddSourceAndPlay(engine::GameObject& hitSource, const engine::AudioClipPtr& clip,
                                          float volumeToUse, float panStereo)
{
    auto& source = hitSource.AddComponent<engine::AudioSource>();
    source.clip = clip;
    source.SetPanStereo(panStereo);
    source.SetVolume(volumeToUse);
    source.Play();
}

// Goes through the whole pool, so overlapping copies of the same clip are all stopped and removed,
// not just the first.
void SoundPlayerManager::FindSourceAndStop(engine::GameObject& hitSource, const engine::AudioClipPtr& clip)
{
    for (engine::AudioSource* source : hitSource.GetComponents<engine::AudioSource>())
    {
        engine::Log::Warning(TAG, "source " + hitSource.Name() + ": " + (source->clip ? source->clip->Name() : ""));
        if (source->clip == clip)
        {
            source->Stop();
            GetScene().Destroy(*source);
        }
    }
}

// A newly created holder has no sources yet, so the first hit finds none idle and PlayOneShot adds
// one.
engine::GameObject& SoundPlayerManager::HitSource()
{
    if (engine::GameObject* child = GetObject().FindChild(HIT_SOURCE_NAME))
        return *child;
    // A scene built without the pool still gets its hit sounds.
    return GetScene().CreateObject(HIT_SOURCE_NAME, &GetObject());
}

} // namespace game
