#pragma once
// Marks a rock of the shore; balls that strike it find it by its "Rock" tag.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <string>

namespace game
{

class SoundManager;

class RockCollider final : public engine::Component
{
public:
    void OnStart() override;

    std::string rockHit;
    engine::AudioClipPtr rockClip;
    engine::Handle<SoundManager> soundMana;
};

} // namespace game
