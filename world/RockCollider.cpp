#include "world/RockCollider.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "solo/SoundManager.h"

namespace game
{

void RockCollider::OnStart()
{
    if (engine::GameObject* hub = GetScene().Find(SoundManager::AUDIO_SOURCES))
        soundMana = hub->GetComponent<SoundManager>();
}

} // namespace game
