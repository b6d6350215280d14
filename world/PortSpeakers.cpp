/*
 * Plays one random harbour clip when an object tagged "Player" enters the trigger, through the
 * voice source of the sound manager looked up at start.
 */
#include "world/PortSpeakers.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/services/Random.h"
#include "solo/SoundManager.h"

namespace game
{

void PortSpeakers::OnStart()
{
    if (engine::GameObject* hub = GetScene().Find(SoundManager::AUDIO_SOURCES))
        soundMana = hub->GetComponent<SoundManager>();
}

void PortSpeakers::OnTriggerEnter(engine::Collider& other)
{
    if (!other.GetObject().CompareTag("Player") || portClips.empty())
        return;
    // A missing manager or voice source means silence. The clip list is already known to be
    // non-empty, so the draw below has a range.
    SoundManager* sounds = soundMana.Get();
    engine::AudioSource* voice = sounds ? sounds->portVoice.Get() : nullptr;
    if (!voice)
        return;
    const int pick = Instance().GetRandom().Range(0, static_cast<int>(portClips.size()));
    voice->PlayOneShot(portClips[static_cast<std::size_t>(pick)]);
}

} // namespace game
