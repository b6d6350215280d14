/*
 * Simulates short-lived particles and turns them into draw commands. Each update ages and moves
 * the living, removes the expired, then walks the elapsed time through the emission cycle, where
 * the steady rate and timed bursts both give birth through Emit. Two flags carry the state:
 * playing_ covers the whole run, while emitting_ ends earlier for a non-looping system whose last
 * particles are still dying. Play must come before any timed emission, since it sets both flags
 * and sorts the bursts.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/DrawList.h"
#include "engine/services/Random.h"

#include <algorithm>

namespace engine
{
namespace
{

// A hitch of several seconds must not flood the screen with a backlog of births.
constexpr float MAX_EMIT_PER_FRAME_SECONDS = 0.25f;

float Pick(Random& random, const ParticleSystem::Range& r)
{
    // A fixed range uses no random number, so widening one shifts the random sequence for all
    // later births.
    return r.max > r.min ? random.Range(r.min, r.max) : r.min;
}

Color Mix(Color a, Color b, float t)
{
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

} // namespace

void ParticleSystem::OnStart()
{
    // A Play that came before the start is not repeated, and a Stop after it is not undone.
    if (playOnAwake && !everPlayed_)
        Play(false);
}

void ParticleSystem::Play(bool withChildren)
{
    // Calling Play during emission leaves the cycle where it is; a stopped system, or one only
    // waiting for its last particles, starts again from zero.
    if (!playing_ || !emitting_)
    {
        cycleTime_ = 0.0f;
        emitDebt_ = 0.0f;
        nextBurst_ = 0;
    }
    playing_ = true;
    emitting_ = true;
    everPlayed_ = true;
    // nextBurst_ only moves forward through the list during a cycle, so bursts must be in time
    // order.
    std::sort(bursts.begin(), bursts.end(), [](const Burst& a, const Burst& b) { return a.time < b.time; });
    if (withChildren)
        for (ParticleSystem* child : GetObject().GetComponentsInChildren<ParticleSystem>(true))
            if (child != this)
                child->Play(false);
}

void ParticleSystem::StopSelf(ParticleStop how)
{
    playing_ = false;
    emitting_ = false;
    if (how == ParticleStop::StopEmittingAndClear)
        particles_.clear();
}

void ParticleSystem::Stop(bool withChildren, ParticleStop how)
{
    StopSelf(how);
    if (withChildren)
        for (ParticleSystem* child : GetObject().GetComponentsInChildren<ParticleSystem>(true))
            child->StopSelf(how);
}

void ParticleSystem::Clear(bool withChildren)
{
    particles_.clear();
    if (withChildren)
        for (ParticleSystem* child : GetObject().GetComponentsInChildren<ParticleSystem>(true))
            child->particles_.clear();
}

bool ParticleSystem::IsAlive(bool withChildren) const
{
    if (playing_ || !particles_.empty())
        return true;
    if (withChildren)
        for (const ParticleSystem* child : GetObject().GetComponentsInChildren<ParticleSystem>(true))
            if (child->playing_ || !child->particles_.empty())
                return true;
    return false;
}

void ParticleSystem::Emit(int count)
{
    // Births beyond maxParticles are dropped, not postponed: OnUpdate has already taken them off
    // its debt.
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i)
        Birth();
}

void ParticleSystem::Birth()
{
    Random& random = Instance().GetRandom();
    const Transform& transform = GetTransform();
    Particle p;
    // A spread of 90 gives angles from -45 to 45 degrees around up.
    const float angle = random.Range(-0.5f, 0.5f) * std::clamp(spreadDegrees, 0.0f, 360.0f);
    // The square root evens out density over the area: a random value of 0.25 gives half the
    // radius, which encloses a quarter of the disc.
    const float distance = shapeRadius > 0.0f ? shapeRadius * std::sqrt(random.Value()) : 0.0f;
    const Vec2 localDir = Vec2::Rotate({0.0f, 1.0f}, angle);
    const float speed = Pick(random, startSpeed);
    if (simulationSpace == ParticleSpace::World)
    {
        // World particles take the object's rotation and position once, at birth; local ones get
        // them in WorldPosition on each draw.
        const Vec2 dir = Vec2::Rotate(localDir, transform.Rotation());
        p.position = transform.Position() + dir * distance;
        p.velocity = dir * speed;
    }
    else
    {
        p.position = localDir * distance;
        p.velocity = localDir * speed;
    }
    // The lower limit keeps the age / lifetime division in Draw finite.
    p.lifetime = std::max(Pick(random, startLifetime), 1e-3f);
    p.size = std::max(Pick(random, startSize), 0.0f);
    p.color = Mix(startColor.min, startColor.max, random.Value());
    particles_.push_back(p);
}

void ParticleSystem::OnUpdate(float dt)
{
    // Age and move first, so a particle born this frame is drawn where it was born.
    for (Particle& p : particles_)
    {
        p.age += dt;
        p.velocity.y -= gravity * dt;
        p.position += p.velocity * dt;
    }
    // Removing the dead before emission frees their places under maxParticles.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

    if (playing_ && emitting_)
    {
        const float cycle = std::max(duration, 1e-3f);
        float remaining = dt;
        while (remaining > 0.0f && emitting_)
        {
            // A step stops at the cycle's end: with a 1 s cycle at 0.9, a dt of 0.3 becomes 0.1,
            // then 0.2 in the next cycle.
            const float step = std::min(remaining, cycle - cycleTime_);
            const float rate = std::max(emissionRateOverTime, 0.0f);
            // Fractions of a particle carry over. At 10 per second and 0.016 s a frame, the debt
            // grows by 0.16, so the seventh frame reaches 1.12, births one and keeps 0.12.
            emitDebt_ += rate * std::min(step, MAX_EMIT_PER_FRAME_SECONDS);
            const int births = static_cast<int>(emitDebt_);
            emitDebt_ -= static_cast<float>(births);
            Emit(births);
            cycleTime_ += step;
            remaining -= step;
            while (nextBurst_ < bursts.size() && bursts[nextBurst_].time <= cycleTime_)
                Emit(bursts[nextBurst_++].count);
            if (cycleTime_ >= cycle)
            {
                if (looping)
                {
                    cycleTime_ = 0.0f;
                    nextBurst_ = 0;
                    // Bursts at time 0 belong to the new cycle's start.
                    while (nextBurst_ < bursts.size() && bursts[nextBurst_].time <= 0.0f)
                        Emit(bursts[nextBurst_++].count);
                }
                else
                    emitting_ = false;
            }
            // Without progress in time the loop could not end by itself.
            if (step <= 0.0f)
                break;
        }
    }
    if (playing_ && !emitting_ && particles_.empty())
        playing_ = false;
    // IsAlive includes children here, so an object waits for the systems below it as well;
    // everPlayed_ spares one that has not been started yet.
    if (destroyWhenFinished && everPlayed_ && !IsAlive())
        GetScene().Destroy(GetObject());
}

Vec2 ParticleSystem::WorldPosition(const Particle& p) const
{
    return simulationSpace == ParticleSpace::World ? p.position : GetTransform().TransformPoint(p.position);
}

void ParticleSystem::Draw(DrawList& list)
{
    // A mirrored object has a negative scale, which must not turn sizes negative.
    const float scale = simulationSpace == ParticleSpace::Local ? std::abs(GetTransform().LossyScale().x) : 1.0f;
    for (const Particle& p : particles_)
    {
        DrawCommand c;
        c.space = DrawSpace::World;
        c.sortingLayer = sortingLayer;
        c.order = sortingOrder;
        c.layer = GetObject().Layer();
        Color color = p.color;
        if (colorOverLifetime)
        {
            // The tint multiplies the birth colour: alpha 0.8 with an end tint alpha of 0 is 0.4
            // at half life.
            const Color end{p.color.r * endTint.r, p.color.g * endTint.g, p.color.b * endTint.b, p.color.a * endTint.a};
            color = Mix(p.color, end, std::clamp(p.age / p.lifetime, 0.0f, 1.0f));
        }
        c.color = color;
        c.center = WorldPosition(p);
        if (material)
        {
            c.kind = DrawKind::Sprite;
            c.sprite = material;
            c.size = {p.size * scale, p.size * scale};
        }
        else
        {
            c.kind = DrawKind::Circle;
            // Size is a diameter, so discs and sprites come out equally wide.
            c.radius = 0.5f * p.size * scale;
            c.filled = true;
        }
        list.Add(std::move(c));
    }
}

} // namespace engine
