#pragma once
// Smoke, sparks, splashes and wreck debris: short-lived points born from an object and drawn as
// small discs or sprites. Runs are repeatable because births draw on the instance's seeded random.
#include "engine/core/Math.h"
#include "engine/render/Renderable.h"
#include "engine/render/Sprite.h"

#include <vector>

namespace engine
{

enum class ParticleSpace
{
    Local, // particles follow the object as it moves
    World  // particles stay where they were born: a wake, smoke left behind
};

enum class ParticleStop
{
    StopEmitting,        // living particles fade out on their own
    StopEmittingAndClear // they vanish at once
};

class ParticleSystem : public Renderable
{
public:
    struct Range
    {
        float min = 1.0f;
        float max = 1.0f;
    };
    struct ColorRange
    {
        Color min = Color::White();
        Color max = Color::White();
    };
    struct Burst
    {
        float time = 0.0f; // seconds into each cycle
        int count = 0;
    };
    struct Particle
    {
        Vec2 position; // world or local, after simulationSpace
        Vec2 velocity;
        float age = 0.0f;
        float lifetime = 1.0f;
        float size = 1.0f;
        Color color;
    };

    void OnStart() override;
    void OnUpdate(float dt) override; // scaled seconds
    void Draw(DrawList& list) override;

    // Starts (or restarts after Stop) a cycle. withChildren also starts every particle system
    // below this object.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, ParticleStop how = ParticleStop::StopEmitting);
    void Clear(bool withChildren = true);
    // Births `count` particles now, within maxParticles, whether playing or not.
    void Emit(int count);

    // From Play until Stop, or until a non-looping cycle is over and its last particle has died.
    bool IsPlaying() const { return playing_; }
    bool IsEmitting() const { return playing_ && emitting_; }
    // Playing, or some particle still alive (with children).
    bool IsAlive(bool withChildren = true) const;
    std::size_t ParticleCount() const { return particles_.size(); }
    const std::vector<Particle>& Particles() const { return particles_; }
    float CycleTime() const { return cycleTime_; } // seconds into the current cycle
    // Particle position in world units, whatever the simulation space.
    Vec2 WorldPosition(const Particle& p) const;

    // Main settings. Seconds are scaled time.
    float duration = 5.0f; // one cycle
    bool looping = true;
    bool playOnAwake = true;
    Range startLifetime{1.0f, 1.0f};
    Range startSpeed{1.0f, 1.0f};
    Range startSize{0.2f, 0.2f};
    ColorRange startColor;
    ParticleSpace simulationSpace = ParticleSpace::Local;
    int maxParticles = 1000;
    // Emission.
    float emissionRateOverTime = 10.0f; // particles per second
    std::vector<Burst> bursts;
    float shapeRadius = 0.0f;     // births spread over a disc of this radius
    float spreadDegrees = 360.0f; // directions within this cone around the object's up
    // Over the lifetime, colours move from their start to start × endTint (alpha too).
    bool colorOverLifetime = false;
    Color endTint = Color::White().WithAlpha(0.0f);
    float gravity = 0.0f; // world units / s², towards -y
    // The look: a sprite per particle (the "material"), else a filled disc.
    SpritePtr material;
    // Destroys the object once nothing is alive any more, so detached trails and smoke do not pile up.
    bool destroyWhenFinished = false;

private:
    void Birth();
    void StopSelf(ParticleStop how);

    std::vector<Particle> particles_;
    float cycleTime_ = 0.0f;
    float emitDebt_ = 0.0f;
    std::size_t nextBurst_ = 0;
    bool playing_ = false;
    bool emitting_ = false;
    bool everPlayed_ = false;
};

} // namespace engine
