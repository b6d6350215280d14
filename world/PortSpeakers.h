#pragma once
// A harbour voice heard when the player's ship sails into the zone.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <vector>

namespace game
{

class SoundManager;

class PortSpeakers final : public engine::Component
{
public:
    void OnStart() override;
    void OnTriggerEnter(engine::Collider& other) override;

    std::vector<engine::AudioClipPtr> portClips;
    engine::Handle<SoundManager> soundMana;
};

} // namespace game
