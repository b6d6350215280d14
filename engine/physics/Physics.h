#pragma once
// Physics queries of the running game instance (ray casts, overlaps) and its layer collision matrix.
// They act on GameInstance::Current(); with no current instance they log an error and find nothing.
#include "engine/core/Layers.h"
#include "engine/core/Math.h"

#include <limits>
#include <optional>
#include <vector>

namespace engine
{

class Collider;
class Rigidbody2D;

enum class QueryTriggers
{
    Ignore, // trigger colliders are not found
    Collide
};

// Every layer but "Ignore Raycast".
constexpr LayerMask DEFAULT_RAYCAST_LAYERS = ALL_LAYERS & ~MaskOf(layer::IgnoreRaycast);
constexpr float INFINITE_DISTANCE = std::numeric_limits<float>::infinity();

// Pointers are valid until the next physics step or scene change; keep a Handle beyond the call.
struct RaycastHit
{
    Collider* collider = nullptr;
    Rigidbody2D* rigidbody = nullptr; // null for a static collider
    Vec2 point;                       // world
    Vec2 normal;                      // surface normal at the point; minus the ray direction when it starts inside
    float distance = 0.0f;            // from the origin, world units; 0 when the origin is inside the collider
    float fraction = 0.0f;            // distance over the ray length
};

class Physics
{
public:
    // Nearest collider on the ray. A ray that starts inside a collider hits it at distance 0.
    // A zero direction or a negative distance finds nothing.
    static std::optional<RaycastHit> Raycast(Vec2 origin, Vec2 direction, float distance = INFINITE_DISTANCE,
                                             LayerMask mask = DEFAULT_RAYCAST_LAYERS,
                                             QueryTriggers triggers = QueryTriggers::Ignore);
    // Every collider on the ray, once each, nearest first.
    static std::vector<RaycastHit> RaycastAll(Vec2 origin, Vec2 direction, float distance = INFINITE_DISTANCE,
                                              LayerMask mask = DEFAULT_RAYCAST_LAYERS,
                                              QueryTriggers triggers = QueryTriggers::Ignore);
    // First collider found overlapping the shape (lowest creation order), or null.
    static Collider* OverlapCircle(Vec2 center, float radius, LayerMask mask = ALL_LAYERS,
                                   QueryTriggers triggers = QueryTriggers::Ignore);
    static std::vector<Collider*> OverlapCircleAll(Vec2 center, float radius, LayerMask mask = ALL_LAYERS,
                                                   QueryTriggers triggers = QueryTriggers::Ignore);
    static Collider* OverlapPoint(Vec2 point, LayerMask mask = ALL_LAYERS,
                                  QueryTriggers triggers = QueryTriggers::Ignore);
    static std::vector<Collider*> OverlapPointAll(Vec2 point, LayerMask mask = ALL_LAYERS,
                                                  QueryTriggers triggers = QueryTriggers::Ignore);
    // size: full width and height; angle in degrees counter-clockwise.
    static Collider* OverlapBox(Vec2 center, Vec2 size, float angle, LayerMask mask = ALL_LAYERS,
                                QueryTriggers triggers = QueryTriggers::Ignore);
    static std::vector<Collider*> OverlapBoxAll(Vec2 center, Vec2 size, float angle, LayerMask mask = ALL_LAYERS,
                                                QueryTriggers triggers = QueryTriggers::Ignore);

    // The collision matrix: both orders of the pair change together. Out-of-range layers are
    // logged and ignored. Every pair collides at first.
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    // Layers the given layer collides with.
    static LayerMask GetLayerCollisionMask(int layerIndex);

    // World gravity in units per second squared; bodies scale it by their gravity scale (0 at first).
    static Vec2 Gravity();
    static void SetGravity(Vec2 gravity);
};

} // namespace engine
