#pragma once
// Small helpers over the world fixture for the shore's tests: structures placed from the game's
// templates, the sound hub, and what the null audio device heard.
#include "core/SoundPlayerManager.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/world/ShoreWorldFixture.h"

#include <string>

namespace shore_testing
{

class ShoreFixture : public ShoreWorldFixture
{
protected:
    engine::AudioDevice& Audio() { return Game().Service<engine::AudioDevice>(); }
    void AddSoundHub()
    {
        GetScene().CreateObject(game::SoundPlayerManager::OBJECT_NAME).AddComponent<game::SoundPlayerManager>();
    }
    int CallsOfClip(const std::string& prefix)
    {
        int n = 0;
        for (const engine::AudioCall& call : Audio().Calls())
            if (call.clip.rfind(prefix, 0) == 0 && call.kind != engine::AudioCallKind::Stop)
                ++n;
        return n;
    }
    std::size_t CountNamed(const std::string& name) { return GetScene().FindAllNamed(name, true).size(); }
    const engine::Sprite* SpriteOf(const engine::GameObject& o)
    {
        const auto* r = o.GetComponent<engine::SpriteRenderer>();
        return r && r->sprite ? r->sprite.get() : nullptr;
    }
};

} // namespace shore_testing
