/*
 * Looks up the scene's sound hub at start and keeps its SoundManager; without a hub the handle is
 * not set.
 */
#include "world/RockCollider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "solo/SoundManager.h"

namespace game
{

void RockCollider::OnStart()
{
    if (engine::GameObject* hub = GetScene().Find(SoundManager::AUDIO_SOURCES))
        soundMana = hub->GetComponent<SoundManager>();
}

} // namespace game
