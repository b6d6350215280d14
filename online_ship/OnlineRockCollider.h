#pragma once
// A rock of an online map. Balls and turret shots find it by its "Rock" tag; a ship that strikes
// it reports its own damage, so a collision does nothing here.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <string>

namespace engine
{
class AudioSource;
class GameObject;
} // namespace engine

namespace game
{

class OnlineRockCollider final : public engine::Component
{
public:
    static constexpr const char* AMBIENT_SOURCE = "Ambient_Source";

    // Finds the scene's ambient source; none is fine.
    void OnStart() override;

    std::string rockHit; // effect template
    engine::Handle<engine::AudioSource> ambientSource;
    engine::AudioClipPtr landHit;
};

// Gives every rock under a map root its component.
void MarkOnlineRocks(engine::GameObject& mapRoot);

} // namespace game
