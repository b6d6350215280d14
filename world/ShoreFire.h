#pragma once
// The effects a burning shore structure shares between buildings and fort segments: effect
// instances placed at the structure, the burning effect raised, and the fire loop started and put
// out.
#include "engine/audio/AudioClip.h"
#include "engine/core/Handle.h"

#include <string>

namespace engine
{
class GameObject;
class ParticleSystem;
} // namespace engine

namespace game
{

class ShoreFire
{
public:
    static constexpr const char* SHIP_SMOKE = "ShipSmoke";
    static constexpr float RAISED_RATE = 15.0f;
    static constexpr float RAISED_RADIUS = 2.5f;

    // An instance of the effect template at the structure (as its child when attached). Empty when
    // the template is unset or unknown.
    static engine::Handle<engine::ParticleSystem> Place(engine::GameObject& at, const std::string& effectTemplate,
                                                        bool attach);
    static void RaiseBurn(engine::ParticleSystem& burning);
    // A looping source added to the structure, placed by the shore pan and volume family.
    static void StartFireSound(engine::GameObject& structure, const engine::AudioClipPtr& clip);
    // Stops and removes the loop, stops the burning effect, keeps its "ShipSmoke" under the
    // structure and leaves the effect in the world to die out (it then removes itself).
    static void StopFire(engine::GameObject& structure, engine::Handle<engine::ParticleSystem>& burning);
};

} // namespace game
