/*
 * Forwards static queries and settings to the physics world of the current game instance, which is
 * looked up anew on each call, so no pointer outlives an instance. Without an instance the lookup
 * logs an error, and the caller falls back to an empty result or does nothing. The overlaps that
 * return one collider run the matching list query and keep its front element.
 */
#include "engine/physics/Physics.h"

#include "engine/core/GameInstance.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine
{
namespace
{

PhysicsWorld* World()
{
    GameInstance* instance = GameInstance::Current();
    if (!instance)
    {
        Log::Error("physics", "physics query with no running game instance");
        return nullptr;
    }
    return &instance->Physics();
}

// The world sorts its lists by collider id, so the front is the collider registered earliest.
Collider* First(const std::vector<Collider*>& list)
{
    return list.empty() ? nullptr : list.front();
}

} // namespace

std::optional<RaycastHit> Physics::Raycast(Vec2 origin, Vec2 direction, float distance, LayerMask mask,
                                           QueryTriggers triggers)
{
    PhysicsWorld* world = World();
    return world ? world->Raycast(origin, direction, distance, mask, triggers) : std::nullopt;
}

std::vector<RaycastHit> Physics::RaycastAll(Vec2 origin, Vec2 direction, float distance, LayerMask mask,
                                            QueryTriggers triggers)
{
    PhysicsWorld* world = World();
    return world ? world->RaycastAll(origin, direction, distance, mask, triggers) : std::vector<RaycastHit>{};
}

// Costs as much as the full list query, since the search does not stop at the first match.
Collider* Physics::OverlapCircle(Vec2 center, float radius, LayerMask mask, QueryTriggers triggers)
{
    return First(OverlapCircleAll(center, radius, mask, triggers));
}

std::vector<Collider*> Physics::OverlapCircleAll(Vec2 center, float radius, LayerMask mask, QueryTriggers triggers)
{
    PhysicsWorld* world = World();
    return world ? world->OverlapCircleAll(center, radius, mask, triggers) : std::vector<Collider*>{};
}

Collider* Physics::OverlapPoint(Vec2 point, LayerMask mask, QueryTriggers triggers)
{
    return First(OverlapPointAll(point, mask, triggers));
}

std::vector<Collider*> Physics::OverlapPointAll(Vec2 point, LayerMask mask, QueryTriggers triggers)
{
    PhysicsWorld* world = World();
    return world ? world->OverlapPointAll(point, mask, triggers) : std::vector<Collider*>{};
}

Collider* Physics::OverlapBox(Vec2 center, Vec2 size, float angle, LayerMask mask, QueryTriggers triggers)
{
    return First(OverlapBoxAll(center, size, angle, mask, triggers));
}

std::vector<Collider*> Physics::OverlapBoxAll(Vec2 center, Vec2 size, float angle, LayerMask mask,
                                              QueryTriggers triggers)
{
    PhysicsWorld* world = World();
    return world ? world->OverlapBoxAll(center, size, angle, mask, triggers) : std::vector<Collider*>{};
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore)
{
    if (PhysicsWorld* world = World())
        world->IgnoreLayerCollision(layerA, layerB, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB)
{
    PhysicsWorld* world = World();
    // With no world the answer is false, the same as for a pair that collides.
    return world && world->GetIgnoreLayerCollision(layerA, layerB);
}

LayerMask Physics::GetLayerCollisionMask(int layerIndex)
{
    PhysicsWorld* world = World();
    // Zero says the layer collides with nothing; the world gives the same answer for a layer out
    // of range.
    return world ? world->GetLayerCollisionMask(layerIndex) : 0u;
}

Vec2 Physics::Gravity()
{
    PhysicsWorld* world = World();
    return world ? world->Gravity() : Vec2{};
}

void Physics::SetGravity(Vec2 gravity)
{
    if (PhysicsWorld* world = World())
        world->SetGravity(gravity);
}

} // namespace engine
